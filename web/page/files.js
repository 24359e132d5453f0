// Save, Open and the link.
(function (page) {
  "use strict";
  const { el } = page;

  function saveFile() {
    const text = page.bytesAt(page.M._vg_dialog_save_text());
    const url = URL.createObjectURL(new Blob([page.bytesToArray(text)], { type: "application/octet-stream" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = "Vindelgang.ini";
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    let text = "";
    for (let at = 0; at < bytes.length; at += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    }
    page.openDialog(text);
    page.setStatus(page.pageText("Opened").replace("%s", file.name));
  }

  function pageAddress() {
    return location.href.split("#")[0];
  }

  async function copyLink() {
    const preview = page.currentPreview();
    if (!preview) return;
    const fragment = page.bytesAt(page.M._vg_dialog_link(preview.seed, preview.width, preview.height,
                                                         page.colourDepth(), Math.max(1, preview.images())));
    const link = pageAddress() + "#" + fragment;
    try {
      await navigator.clipboard.writeText(link);
    } catch (error) { /* the link is shown below the buttons all the same */ }
    const [before] = page.pageText("LinkCopied").split("%s");
    page.setStatus(before.trim(), link);
  }

  Object.assign(page, { pageAddress, saveFile, openFile, copyLink });
})(page);
