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

  function dialogValues() {
    return page.bytesAt(page.M._vg_dialog_values_text());
  }

  function restartPreview() {
    if (preview) page.stopAnimating(preview);
    preview = new page.Animation(previewCanvas(), dialogValues(), page.randomSeed());
    if (!preview.ok) {
      preview = null;
      return;
    }
    page.animate(preview);
  }

  function followPreview() {
    if (followPending) return;
    followPending = true;
    requestAnimationFrame(() => {
      followPending = false;
      if (!preview || preview.follow(dialogValues())) restartPreview();
    });
  }

  // The preview's run, for the link to its pictures.
  function currentPreview() {
    return preview;
  }

  Object.assign(page, { dialogValues, followPreview, restartPreview, watchPreviewSize, currentPreview });
})(page);
