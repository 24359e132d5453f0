// The live preview: the dialog's values, as Test would run them.
(function (page) {
  "use strict";
  const { el } = page;

  let preview = null;
  let followPending = false;

  function previewCanvas() {
    const canvas = el("preview");
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    canvas.width = Math.max(1, Math.round((rect.width || 320) * ratio));
    canvas.height = Math.max(1, Math.round((rect.height || 240) * ratio));
    return canvas;
  }

  // A preview that changes size starts again on a canvas of its new size in device pixels.
  function watchPreviewSize() {
    if (!("ResizeObserver" in window)) return;
    let pending = 0;
    new ResizeObserver(() => {
      clearTimeout(pending);
      pending = setTimeout(() => {
        const canvas = el("preview");
        const ratio = window.devicePixelRatio || 1;
        const rect = canvas.getBoundingClientRect();
        if (Math.round(rect.width * ratio) !== canvas.width ||
            Math.round(rect.height * ratio) !== canvas.height) {
          restartPreview();
        }
      }, 100);
    }).observe(el("preview"));
  }

  // The preview holds still while the saver runs, so the saver has the machine to itself.
  let paused = false;
  function pausePreview() {
    paused = true;
    if (preview) page.hold(preview, true);
  }
  function resumePreview() {
    paused = false;
    if (preview) page.hold(preview, false);
  }

  function restartPreview() {
    if (preview) page.stopAnimating(preview);
    // The run takes the dialog's values inside the module, as Test would copy them.
    preview = new page.Animation(previewCanvas(), (width, height, seed, depth) =>
      page.M._vg_preview_create(width, height, seed, depth), page.randomSeed());
    if (!preview.ok) {
      preview = null;
      return;
    }
    if (paused) return;
    page.animate(preview);
  }

  function followPreview() {
    if (followPending) return;
    followPending = true;
    requestAnimationFrame(() => {
      followPending = false;
      if (!preview || page.M._vg_preview_follow(preview.handle) === 1) restartPreview();
      else page.wake();
    });
  }

  // The preview's run, for the link to its pictures.
  function currentPreview() {
    return preview;
  }

  Object.assign(page, { pausePreview, resumePreview, followPreview, restartPreview, watchPreviewSize, currentPreview });
})(page);
