// A link's pictures: drawn at once into the canvas, as vindelgang-render draws them.
(function (page) {
  "use strict";
  const { el } = page;

  // A link's pictures are drawn in slices of this long, so the page stays responsive.
  const LINK_SLICE_MS = 12;
  const LINK_STEPS_PER_CALL = 4096;
  // What is drawn so far is shown this often: putting it after every slice would take
  // longer than the drawing itself.
  const LINK_SHOW_MS = 250;

  function drawPicture(fragment) {
    const started = performance.now();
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
    // Slices on messages rather than on animation frames, so the picture is finished even
    // while the page is not shown; a message comes at once, where a timer of 0 waits 4 ms
    // after a few in a row.
    const channel = new MessageChannel();
    channel.port1.onmessage = () => slice();
    const nextSlice = () => channel.port2.postMessage(null);
    let shownAt = performance.now();
    function slice() {
      const until = performance.now() + LINK_SLICE_MS;
      let done = false;
      do {
        done = page.M._vg_link_advance(handle, LINK_STEPS_PER_CALL) === 1;
      } while (!done && performance.now() < until);
      if (done || performance.now() - shownAt >= LINK_SHOW_MS) {
        page.putParts(handle, context, page.M._vg_link_take_parts(handle) >> 2);
        shownAt = performance.now();
      }
      if (done) {
        page.forget(handle);
        page.M._vg_surface_free(handle);
        // How long the drawing took, for the benchmark.
        canvas.dataset.drawMs = String(Math.round(performance.now() - started));
        canvas.dataset.done = "";
      } else {
        nextSlice();
      }
    }
    slice();
  }

  Object.assign(page, { drawPicture });
})(page);
