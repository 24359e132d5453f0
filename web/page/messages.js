// Messages, as the desktop's error report shows them (the text and a full stop), and the
// status line under the page's buttons, which is told again in the language chosen.
(function (page) {
  "use strict";
  const { el } = page;

  function showMessage(text) {
    const box = el("message");
    el("message-text").textContent = text;
    el("message-ok").textContent = page.pageText("MessageOk");
    if (!box.open) {
      if (typeof box.showModal === "function") box.showModal();
      else box.setAttribute("open", "");
    }
  }

  // An error's message; `more`, when given, says what it means in the browser.
  function report(error, more) {
    if (error) showMessage(error + "." + (more ? " " + more : ""));
  }

  // The page text `name` with its "%s" replaced by `values` in turn.
  function formatText(name, values = []) {
    let i = 0;
    return page.pageText(name).replace(/%s/g, () => (i < values.length ? values[i++] : ""));
  }

  // The status is kept as what it says rather than as its words, so that a change of
  // language tells it again. With `link` the text ends at its "%s" and the link follows.
  let shown = null;
  function setStatus(name, values, link) {
    shown = name ? { name, values, link } : null;
    showStatus();
  }

  function showStatus() {
    const status = el("status");
    status.textContent = "";
    if (!shown) return;
    if (!shown.link) {
      status.textContent = formatText(shown.name, shown.values);
      return;
    }
    const [before] = page.pageText(shown.name).split("%s");
    const a = document.createElement("a");
    a.href = shown.link;
    a.textContent = shown.link;
    status.append(before.trim(), " ", a);
  }

  Object.assign(page, { showMessage, report, formatText, setStatus, showStatus });
})(page);
