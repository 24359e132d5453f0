// Messages, as the desktop's error report shows them (the text and a full stop), and the
// status line under the page's buttons.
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

  function report(error) {
    if (error) showMessage(error + ".");
  }

  function setStatus(text, link) {
    const status = el("status");
    status.textContent = text;
    if (link) {
      status.append(" ");
      const a = document.createElement("a");
      a.href = link;
      a.textContent = link;
      status.append(a);
    }
  }

  Object.assign(page, { showMessage, report, setStatus });
})(page);
