// Save, Open and the link: Vindelgang.ini in and out as the file's own bytes, and a link
// to the pictures of the preview's maze.
(function (page) {
  "use strict";

  function saveFile() {
    const text = page.handedBytes(page.M._vg_dialog_save_text());
    const url = URL.createObjectURL(new Blob([page.bytesToArray(text)], { type: "application/octet-stream" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = "Vindelgang.ini";
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The file's bytes, every one of them (NUL bytes too, as the desktop reads a file),
  // within the size the desktop reads; a file that holds no settings changes nothing.
  async function openFile(file) {
    const limit = page.tables.maxFileBytes;
    if (file.size > limit) {
      page.showMessage(page.formatText("Unreadable", [file.name, page.tables.tooLarge]));
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      page.showMessage(page.formatText("Unreadable", [file.name, error.message || String(error)]));
      return;
    }
    if (bytes.length > limit) {
      page.showMessage(page.formatText("Unreadable", [file.name, page.tables.tooLarge]));
      return;
    }
    let text = "";
    for (let at = 0; at < bytes.length; at += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    }
    const holds = page.withBytes(text, (pointer, length) => page.M._vg_holds_settings(pointer, length));
    if (holds !== 1) {
      page.showMessage(page.formatText("NoSettings", [file.name]));
      return;
    }
    page.openDialog(text);
    page.setStatus("Opened", [file.name]);
  }

  function pageAddress() {
    return location.href.split("#")[0];
  }

  // Says the link was copied only when the browser took it; otherwise it is there to
  // copy by hand (a page on plain http from another host has no clipboard).
  async function copyLink() {
    const preview = page.currentPreview();
    if (!preview) return;
    const fragment = page.bytesAt(page.M._vg_dialog_link(preview.seed, preview.width, preview.height,
                                                         page.colourDepth(), Math.max(1, preview.images())));
    const link = pageAddress() + "#" + fragment;
    let copied = false;
    if (navigator.clipboard && typeof navigator.clipboard.writeText === "function") {
      try {
        await navigator.clipboard.writeText(link);
        copied = true;
      } catch (error) { /* shown to copy by hand */ }
    }
    page.setStatus(copied ? "LinkCopied" : "LinkShown", [], link);
  }

  Object.assign(page, { pageAddress, saveFile, openFile, copyLink });
})(page);
