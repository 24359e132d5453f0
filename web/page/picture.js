// A link's pictures: drawn at once into the canvas, as vindelgang-render draws them.
(function (page) {
  "use strict";
  const { el } = page;

  // A link's pictures are drawn in slices of this long, so the page stays responsive.
  const LINK_SLICE_MS = 12;
  const LINK_STEPS_PER_CALL = 4096;

  function drawPicture(fragment) {
    document.body.classList.add("picture");
    const stage = el("stage");
    const canvas = el("vindelgang");
    stage.hidden = false;
    const ratio = window.devicePixelRatio || 1;
    const handle = page.withUtf8(fragment, (text) => page.M._vg_link_start(
      text, Math.round(screen.width * ratio), Math.round(screen.height * ratio), page.randomSeed()));
    const note = el("picture-note");
    const back = document.createElement("a");
    back.href = page.pageAddress();
    back.textContent = "\u2192 Vindelgang";
    if (!handle) {
      const error = page.messageAt(page.M._vg_last_error());
      canvas.dataset.error = error;
      page.report(error);
      // No picture, but the way to the settings all the same.
      note.hidden = false;
      note.replaceChildren(back);
      return;
    }
    const width = page.M._vg_surface_width(handle);
    const height = page.M._vg_surface_height(handle);
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
    const context = canvas.getContext("2d", { alpha: false });
    note.hidden = false;
    note.textContent = `Vindelgang ${page.tables.version}: seed ${page.M._vg_link_seed(handle)}, ${width} x ${height} `;
    note.append(back);
    // Slices on a timer rather than on animation frames, so the picture is finished
    // even while the page is not shown.
    function slice() {
      const until = performance.now() + LINK_SLICE_MS;
      let done = false;
      do {
        done = page.M._vg_link_advance(handle, LINK_STEPS_PER_CALL) === 1;
      } while (!done && performance.now() < until);
      page.present(handle, context);
      if (done) {
        page.M._vg_surface_free(handle);
        canvas.dataset.done = "";
      } else {
        setTimeout(slice, 0);
      }
    }
    slice();
  }

  Object.assign(page, { drawPicture });
})(page);
