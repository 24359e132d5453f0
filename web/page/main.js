// Vindelgang in the browser: the settings dialog built from the project's tables, a live
// preview, the saver full screen, and pictures drawn by link. Everything the desktop
// decides (the dialog's behaviour, the settings file, the mazes, the pause, the speed,
// the mouse rule) runs in the WebAssembly module; the page's modules turn the page's
// events into its calls and put its pictures on canvases. This one starts it all: the
// module loads, then the page shows the settings or a link's pictures.
(function (page) {
  "use strict";
  const { el } = page;

  function startPage() {
    page.tables = JSON.parse(page.M.UTF8ToString(page.M._vg_tables()));
    page.M.vgView = page.view;
    page.M.vgBytes = page.bytesAt;
    el("loading").hidden = true;
    const fragment = location.hash.slice(1);
    window.addEventListener("hashchange", () => location.reload());
    if (fragment && page.withUtf8(fragment, (text) => page.M._vg_is_picture_link(text)) === 1) {
      page.drawPicture(fragment);
      return;
    }
    el("version").textContent = page.tables.version;
    const form = el("setup-form");
    page.build(page.tables.form.theForm, form);
    page.connectLabels();
    form.addEventListener("keydown", page.dialogKeys);
    el("app").hidden = false;
    el("start-button").addEventListener("click", page.startStored);
    el("save-button").addEventListener("click", page.saveFile);
    el("open-button").addEventListener("click", () => el("open-file").click());
    el("open-file").addEventListener("change", (event) => {
      const file = event.target.files[0];
      event.target.value = "";
      if (file) page.openFile(file);
    });
    el("link-button").addEventListener("click", page.copyLink);
    document.addEventListener("keydown", page.startKey);
    document.addEventListener("keydown", page.acceleratorKey);
    page.listenToSaver();
    page.openDialog(page.storedSettings());
    page.watchPreviewSize();
    document.body.dataset.ready = "";
    // The benchmark reads its figures from here.
    if (/[?&]bench\b/.test(location.search)) window.vindelgangBench = page.bench;
  }

  // Served from a web server, the page keeps its files for use with no network (the one
  // file opened from disk has them all inside already).
  function keepForOffline() {
    if (!("serviceWorker" in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register("service-worker.js").catch(() => {
      // Without it the page works as before, online only.
    });
  }

  keepForOffline();
  createVindelgang().then((module) => {
    page.M = module;
    startPage();
  }, (error) => {
    document.body.textContent = "Vindelgang could not start: " + error;
  });
})(page);
