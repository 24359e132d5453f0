// The page's own texts in the language the dialog shows, captions with their underlined
// letters, and the Alt+letter accelerators.
(function (page) {
  "use strict";
  const { el } = page;

  page.language = 0;
  function pageText(name) {
    return page.tables ? page.tables.pageTexts[page.language][name] : "";
  }

  // "&x" marks the accelerator x; "&&" is a literal "&".
  function setMnemonicText(node, caption) {
    node.textContent = "";
    let key = "";
    for (let i = 0; i < caption.length; ++i) {
      const c = caption[i];
      if (c === "&" && i + 1 < caption.length) {
        const next = caption[++i];
        if (next !== "&" && !key) {
          key = next.toLowerCase();
          const u = document.createElement("u");
          u.textContent = next;
          node.append(u);
          continue;
        }
        node.append(next);
      } else {
        node.append(c);
      }
    }
    return key;
  }

  // Alt and the underlined letter press a button or tick a box, as in the desktop dialog.
  // The page does this itself rather than through access keys, whose modifiers differ
  // from browser to browser.
  function setAccelerator(node, key) {
    if (key) {
      node.dataset.accelerator = key;
      node.setAttribute("aria-keyshortcuts", "Alt+" + key.toUpperCase());
    } else {
      delete node.dataset.accelerator;
      node.removeAttribute("aria-keyshortcuts");
    }
  }

  function acceleratorKey(event) {
    if (!event.altKey || event.ctrlKey || event.metaKey || event.key.length !== 1 || page.saver.active) return;
    const key = event.key.toLowerCase();
    const target = [...document.querySelectorAll("[data-accelerator]")].find((node) =>
      node.dataset.accelerator === key && !node.disabled && node.getClientRects().length > 0);
    if (!target || el("message").open) return;
    event.preventDefault();
    target.focus();
    target.click();
  }

  function plainCaption(caption) {
    return caption.replace(/&(.)/g, "$1");
  }

  function applyPageLanguage() {
    page.language = page.M._vg_dialog_language();
    document.documentElement.lang = page.language === 1 ? "da" : "en";
    el("page-title").textContent = plainCaption(pageText("PageTitle"));
    el("preview-caption").textContent = pageText("PreviewCaption");
    el("start-hint").textContent = pageText("StartHint");
    el("preview").setAttribute("aria-label", pageText("PreviewName"));
    for (const node of document.querySelectorAll("[data-page-text]")) {
      node.textContent = pageText(node.dataset.pageText);
    }
    page.showStatus();
    for (const [id, name] of [["start-button", "StartButton"], ["save-button", "SaveButton"],
                              ["open-button", "OpenButton"], ["link-button", "LinkButton"]]) {
      setAccelerator(el(id), setMnemonicText(el(id), pageText(name)));
    }
  }

  Object.assign(page, { pageText, setMnemonicText, setAccelerator, acceleratorKey, plainCaption,
                        applyPageLanguage });
})(page);
