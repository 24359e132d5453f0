// The settings: the dialog's pages in both languages, Save and Open of Vindelgang.ini with
// the desktop's exact text and reading rules, OK and Cancel, colours, the link, Test.
"use strict";
const { test, expect } = require("@playwright/test");
const fs = require("fs");
const { printSettings, collectErrors, canvasRgb, firstDifference } = require("./helpers");

const control = (page, name) => page.locator(`#vg-${name}`);

async function openPage(page) {
  await page.goto("/");
  await expect(page.locator("body[data-ready]")).toHaveCount(1);
}

async function saveText(page) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#save-button").click()]);
  expect(download.suggestedFilename()).toBe("Vindelgang.ini");
  return fs.readFileSync(await download.path()).toString("latin1");
}

async function openFile(page, text) {
  await page.locator("#open-file").setInputFiles({
    name: "Vindelgang.ini", mimeType: "text/plain", buffer: Buffer.from(text, "latin1") });
}

async function showTab(page, name) {
  await control(page, name).click();
}

test("Save gives the text WriteSettings writes for the defaults", async ({ page }) => {
  const errors = collectErrors(page);
  await openPage(page);
  expect(await saveText(page)).toBe(printSettings());
  expect(errors).toEqual([]);
});

test("Save gives the text WriteSettings writes for values edited in the dialog", async ({ page }) => {
  await openPage(page);
  await showTab(page, "AboutTabSheet");
  await control(page, "SprogComboBox").selectOption("Dansk");
  await showTab(page, "Options1TabSheet");
  await control(page, "VandretFeltSizeSpinEdit").fill("500");
  await control(page, "BilledePauseSekSpinEdit").fill("");
  await control(page, "BilledeBeholdForrigeCheckBox").check();
  await control(page, "BaggrundsFarveButton-picker").fill("#ff0000");
  await showTab(page, "Options2TabSheet");
  await control(page, "VisFarverCheckBox").uncheck();
  await control(page, "HastighedTrackBar").fill("4");
  await control(page, "KrumningTrackBar").fill("30");
  await control(page, "ForgrundVaegButton-picker").fill("#abcdef");
  expect(await saveText(page)).toBe(printSettings({
    Sprog: "Dansk", FeltSizeVandret: 100, PauseSek: 0, BeholdForrige: 1, Baggrundsfarve: "clRed",
    VisFarverNotGraa: 0, Hastighed: 4, Krumning: 30, ForgrundVaeg: "$00EFCDAB" }));
});

test("OK keeps the values in the browser; Cancel discards the changes", async ({ page }) => {
  await openPage(page);
  await control(page, "LodretFeltSizeSpinEdit").fill("9");
  await control(page, "OKButton").click();
  await expect(page.locator("#status")).toHaveText("The settings are saved in this browser.");
  await control(page, "LodretFeltSizeSpinEdit").fill("33");
  await control(page, "AnnullerButton").click();
  await expect(page.locator("#status")).toHaveText("The changes are discarded.");
  await expect(control(page, "LodretFeltSizeSpinEdit")).toHaveValue("9");
  await page.reload();
  await expect(control(page, "LodretFeltSizeSpinEdit")).toHaveValue("9");
  expect(await page.evaluate(() => localStorage.getItem("Vindelgang.ini")))
    .toBe(printSettings({ FeltSizeLodret: 9 }));
});

test("Enter presses OK and Esc presses Cancel", async ({ page }) => {
  await openPage(page);
  await control(page, "VandretFeltSizeSpinEdit").fill("500");
  await control(page, "VandretFeltSizeSpinEdit").press("Enter");
  await expect(page.locator("#status")).toHaveText("The settings are saved in this browser.");
  await expect(control(page, "VandretFeltSizeSpinEdit")).toHaveValue("100");
  await control(page, "VaegTykkelseSpinEdit").fill("7");
  await control(page, "VaegTykkelseSpinEdit").press("Escape");
  await expect(page.locator("#status")).toHaveText("The changes are discarded.");
  await expect(control(page, "VaegTykkelseSpinEdit")).toHaveValue("2");
});

test("Open reads a file by the saver's rules and OK keeps the lines it does not write", async ({ page }) => {
  await openPage(page);
  const file = "; kept as it is\r\n[Vindelgang]\r\nMonitorTurnOffExit=1\r\nSprog=dansk\r\n" +
               "FeltSizeVandret=0x7\r\nPauseSek=75\r\nFarveStep=0\r\nHastighed=9\r\nBaggrundsfarve=CLRED\r\n" +
               "Krumning= 12 \r\n";
  await openFile(page, file);
  await expect(page.locator("#status")).toHaveText("Vindelgang.ini er læst. Ok gemmer indstillingerne.");
  await expect(control(page, "Options1TabSheet")).toHaveText("Indstillinger 1");
  await expect(control(page, "VandretFeltSizeSpinEdit")).toHaveValue("7");
  await expect(control(page, "BilledePauseSekSpinEdit")).toHaveValue("60");
  await expect(control(page, "SkrivebordsFarveCheckBox")).not.toBeChecked();
  await expect(control(page, "BaggrundsFarveShape")).toHaveCSS("background-color", "rgb(255, 0, 0)");
  await showTab(page, "Options2TabSheet");
  await expect(control(page, "FarveStepTrackBar")).toHaveValue("1");
  await expect(control(page, "HastighedTrackBar")).toHaveValue("6");
  await expect(control(page, "KrumningTrackBar")).toHaveValue("12");
  await control(page, "OKButton").click();
  await expect(page.locator("#status")).toHaveText("Indstillingerne er gemt i denne browser.");
  const stored = await page.evaluate(() => localStorage.getItem("Vindelgang.ini"));
  expect(stored.startsWith("; kept as it is\r\n[Vindelgang]\r\nMonitorTurnOffExit=1\r\nSprog=Dansk\r\n")).toBe(true);
  expect(stored).toContain("\r\nPauseSek=60\r\n");
  expect(stored).toContain("\r\nFarveStep=1\r\n");
  expect(stored).toContain("\r\nBaggrundsfarve=clRed\r\n");
});

test("Open quotes a colour's letters whether the file is Windows-1252 or UTF-8", async ({ page }) => {
  await openPage(page);
  // The bytes as a file from Windows holds them, and as today's editors write them.
  for (const colour of ["r\xf8d", "r\xc3\xb8d"]) {
    await openFile(page, "[Vindelgang]\r\nBaggrundsfarve=" + colour + "\r\n");
    await expect(page.locator("#message-text")).toHaveText("'r\u00f8d' is not a valid integer value.");
    await page.locator("#message-ok").click();
    await expect(page.locator("#message")).toBeHidden();
  }
});

test("Open reports a colour that is no colour with the desktop's message", async ({ page }) => {
  await openPage(page);
  await openFile(page, "[Vindelgang]\r\nSprog=English\r\nPauseSek=20\r\nBaggrundsfarve=red\r\nFeltSizeVandret=4\r\n");
  await expect(page.locator("#message")).toBeVisible();
  await expect(page.locator("#message-title")).toHaveText("Vindelgang");
  await expect(page.locator("#message-text")).toHaveText("'red' is not a valid integer value.");
  await page.locator("#message-ok").click();
  await expect(page.locator("#message")).toBeHidden();
  // The rest of the first activation is skipped: the designed Danish captions and values.
  await expect(control(page, "Options1TabSheet")).toHaveText("Indstillinger 1");
  await expect(control(page, "BilledePauseSekSpinEdit")).toHaveValue("10");
  await expect(control(page, "VandretFeltSizeSpinEdit")).toHaveValue("10");
});

test("both languages, and back", async ({ page }) => {
  await openPage(page);
  const english = { Options1TabSheet: "Settings 1", Options2TabSheet: "Settings 2", AboutTabSheet: "About",
                    OKButton: "Ok", AnnullerButton: "Cancel", TestButton: "Test",
                    "BilledePauseGroupBox-caption": "Pause between images",
                    BilledePauseMinLabel: "Minuts:", VaegTykkelseLabel: "Border thickness" };
  const danish = { Options1TabSheet: "Indstillinger 1", Options2TabSheet: "Indstillinger 2", AboutTabSheet: "Om",
                   OKButton: "Ok", AnnullerButton: "Annuller", TestButton: "Test",
                   "BilledePauseGroupBox-caption": "Pause mellem billeder",
                   BilledePauseMinLabel: "Minutter:", VaegTykkelseLabel: "Væg tykkelse" };
  const expectCaptions = async (captions) => {
    for (const [name, text] of Object.entries(captions)) await expect(control(page, name)).toHaveText(text);
  };
  await expectCaptions(english);
  await expect(control(page, "AnnullerButton")).toHaveAttribute("aria-keyshortcuts", "Alt+C");
  await expect(page.locator("html")).toHaveAttribute("lang", "en");
  await showTab(page, "AboutTabSheet");
  await control(page, "SprogComboBox").selectOption("Dansk");
  await expectCaptions(danish);
  await expect(control(page, "AnnullerButton")).toHaveAttribute("aria-keyshortcuts", "Alt+A");
  await expect(page.locator("html")).toHaveAttribute("lang", "da");
  await expect(page.locator("#save-button")).toHaveText("Gem Vindelgang.ini");
  await expect(control(page, "SkaermeComboBox").locator("option").first()).toHaveText("En labyrint på hver skærm");
  await control(page, "SprogComboBox").selectOption("English");
  await expectCaptions(english);
  await expect(control(page, "SprogComboBox").locator("option")).toHaveText(["Dansk", "English"]);
});

test("colours: the picker sets a colour at once; the desktop colour box", async ({ page }) => {
  await openPage(page);
  await control(page, "SkrivebordsFarveCheckBox").check();
  await expect(control(page, "BaggrundsFarveShape")).toHaveCSS("background-color", "rgb(58, 110, 165)");
  await control(page, "BaggrundsFarveButton-picker").fill("#102030");
  await expect(control(page, "SkrivebordsFarveCheckBox")).not.toBeChecked();
  await expect(control(page, "BaggrundsFarveShape")).toHaveCSS("background-color", "rgb(16, 32, 48)");
  await expect(control(page, "BaggrundsFarveShape")).toHaveAttribute("aria-label", "Background: #102030");
  // Clearing the box by hand leaves the colour as it is.
  await control(page, "SkrivebordsFarveCheckBox").check();
  await control(page, "SkrivebordsFarveCheckBox").uncheck();
  expect(await saveText(page)).toContain("\r\nBaggrundsfarve=clBackground\r\n");
  await control(page, "SolveFarveButton-picker").fill("#00ff00");
  await expect(control(page, "SolveFarveShape")).toHaveCSS("background-color", "rgb(0, 255, 0)");
});

test("the link carries the seed and the settings, and opening it draws the maze", async ({ page }) => {
  await openPage(page);
  await control(page, "VandretFeltSizeSpinEdit").fill("3");
  await control(page, "VaegTykkelseSpinEdit").fill("1");
  await expect.poll(() => page.evaluate(() => Number(document.getElementById("preview").dataset.frames || 0)))
    .toBeGreaterThan(0);
  await page.locator("#link-button").click();
  const link = await page.locator("#status a").getAttribute("href");
  expect(link).toMatch(/#seed=\d+&size=\d+x\d+(&depth=\d+)?(&images=\d+)?&FeltSizeVandret=3&VaegTykkelse=1$/);
  await page.goto(link);
  await expect(page.locator("canvas#vindelgang[data-done]")).toHaveCount(1);
});

test("the link draws the very maze the preview shows", async ({ page, context }) => {
  await openPage(page);
  // A long pause after the image, so the preview holds still while it is compared.
  await control(page, "BilledePauseMinSpinEdit").fill("60");
  await control(page, "VandretFeltSizeSpinEdit").fill("2");
  await control(page, "LodretFeltSizeSpinEdit").fill("3");
  await control(page, "VaegTykkelseSpinEdit").fill("1");
  await showTab(page, "Options2TabSheet");
  await control(page, "HastighedTrackBar").fill("6");
  await control(page, "KrumningTrackBar").fill("11");
  await expect(page.locator("#preview[data-image-done][data-images='1']")).toHaveCount(1);
  await page.locator("#link-button").click();
  const link = await page.locator("#status a").getAttribute("href");
  const shown = await canvasRgb(page, "#preview");
  const other = await context.newPage();
  await other.goto(link);
  await expect(other.locator("canvas#vindelgang[data-done]")).toHaveCount(1);
  const drawn = await canvasRgb(other, "#vindelgang");
  expect(drawn.equals(shown), firstDifference(drawn, shown, await other.evaluate(
    () => document.getElementById("vindelgang").width))).toBe(true);
});

// Most of the screen is still background at the start of a maze.
async function backgroundShare(page, rgb) {
  return page.evaluate((rgb) => {
    const canvas = document.getElementById("vindelgang");
    const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
    let same = 0;
    let all = 0;
    for (let y = 5; y < canvas.height; y += 37) {
      for (let x = 5; x < canvas.width; x += 41) {
        const i = (y * canvas.width + x) * 4;
        ++all;
        if (data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2]) ++same;
      }
    }
    return same / all;
  }, rgb);
}

test("Test runs with the dialog's values, the start button with the stored ones", async ({ page }) => {
  await openPage(page);
  await control(page, "BaggrundsFarveButton-picker").fill("#ff0000");
  await control(page, "TestButton").click();
  await expect(page.locator("#stage[data-mode=test]")).toBeVisible();
  await expect.poll(() => page.evaluate(() => Number(document.getElementById("vindelgang").dataset.frames || 0)))
    .toBeGreaterThan(0);
  expect(await backgroundShare(page, [255, 0, 0])).toBeGreaterThan(0.5);
  await page.keyboard.press("x");
  await expect(page.locator("#stage")).toBeHidden();
  await page.locator("#start-button").click();
  await expect(page.locator("#stage[data-mode=saver]")).toBeVisible();
  await expect.poll(() => page.evaluate(() => Number(document.getElementById("vindelgang").dataset.frames || 0)))
    .toBeGreaterThan(0);
  expect(await backgroundShare(page, [0, 0, 0])).toBeGreaterThan(0.5);
});

async function openBytes(page, name, buffer) {
  await page.locator("#open-file").setInputFiles({ name, mimeType: "application/octet-stream", buffer });
}

async function closeMessage(page) {
  await page.locator("#message-ok").click();
  await expect(page.locator("#message")).toBeHidden();
}

// Bytes of no settings file: a picture, noise, and settings in UTF-16, which the desktop's
// reader, reading bytes, does not see either.
function noise(length) {
  const bytes = Buffer.alloc(length);
  let state = 12345;
  for (let i = 0; i < length; ++i) {
    state = (state * 1103515245 + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}
const notSettings = [
  { name: "maze.png", buffer: Buffer.concat([Buffer.from("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "latin1"), noise(200)]) },
  { name: "noise.ini", buffer: noise(4096) },
  { name: "utf16.ini", buffer: Buffer.from("\ufeff[Vindelgang]\r\nFeltSizeVandret=4\r\n", "utf16le") },
];

for (const file of notSettings) {
  test(`Open of a file with no settings (${file.name}) says so and changes nothing`, async ({ page }) => {
    await openPage(page);
    await control(page, "VandretFeltSizeSpinEdit").fill("7");
    await openBytes(page, file.name, file.buffer);
    await expect(page.locator("#message-text")).toHaveText(
      `${file.name} holds no Vindelgang settings. Nothing is changed.`);
    await closeMessage(page);
    await expect(control(page, "VandretFeltSizeSpinEdit")).toHaveValue("7");
    await expect(page.locator("#status")).toHaveText("");
  });
}

test("Open reads past a NUL byte as the desktop does, and OK keeps it", async ({ page }) => {
  await openPage(page);
  await openFile(page, "[Vindelgang]\r\nPauseSek=20\r\n\0odd line\r\nFeltSizeVandret=4\r\n");
  await expect(page.locator("#status")).toHaveText("Read Vindelgang.ini. Ok keeps these settings.");
  await expect(control(page, "BilledePauseSekSpinEdit")).toHaveValue("20");
  await expect(control(page, "VandretFeltSizeSpinEdit")).toHaveValue("4");
  await control(page, "OKButton").click();
  await expect(page.locator("#status")).toHaveText("The settings are saved in this browser.");
  const stored = await page.evaluate(() => localStorage.getItem("Vindelgang.ini"));
  expect(stored).toContain("\r\n\0odd line\r\nFeltSizeVandret=4\r\n");
  expect(await saveText(page)).toContain("\r\n\0odd line\r\n");
});

test("Open refuses a file larger than the desktop reads, with the desktop's reason", async ({ page }) => {
  await openPage(page);
  const limit = 1024 * 1024;
  const section = "[Vindelgang]\r\nFeltSizeVandret=4\r\n";
  const file = (size) => Buffer.concat([Buffer.from(section, "latin1"), Buffer.alloc(size - section.length, 0x20)]);
  await openBytes(page, "big.ini", file(limit + 1));
  await expect(page.locator("#message-text")).toHaveText("Unable to read big.ini (is larger than 1 MiB). Nothing is changed.");
  await closeMessage(page);
  await expect(control(page, "VandretFeltSizeSpinEdit")).toHaveValue("15");
  await openBytes(page, "edge.ini", file(limit));
  await expect(page.locator("#status")).toHaveText("Read edge.ini. Ok keeps these settings.");
  await expect(control(page, "VandretFeltSizeSpinEdit")).toHaveValue("4");
});

test("a full storage is told as such when OK cannot keep the settings", async ({ page }) => {
  await page.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    };
  });
  await openPage(page);
  await control(page, "VaegTykkelseSpinEdit").fill("5");
  await control(page, "OKButton").click();
  await expect(page.locator("#message-text")).toHaveText(
    "Unable to write to Vindelgang.ini. This browser's storage for the page is full, so the settings are not kept.");
  await closeMessage(page);
  await expect(page.locator("#status")).toHaveText("This browser's storage for the page is full, so the settings are not kept.");
  await expect(control(page, "VaegTykkelseSpinEdit")).toHaveValue("5");
});

test("Copy link says copied only when the browser took it, else shows it to copy", async ({ browser }) => {
  const withClipboard = await browser.newContext({ permissions: ["clipboard-read", "clipboard-write"] });
  const page = await withClipboard.newPage();
  await openPage(page);
  await page.locator("#link-button").click();
  await expect(page.locator("#status")).toContainText("Link copied:");
  const link = await page.locator("#status a").getAttribute("href");
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(link);
  await withClipboard.close();

  // A page on plain http from another host has no clipboard at all.
  const without = await browser.newContext();
  const other = await without.newPage();
  await other.addInitScript(() => Object.defineProperty(Navigator.prototype, "clipboard", { get: () => undefined }));
  await openPage(other);
  await other.locator("#link-button").click();
  await expect(other.locator("#status")).toContainText("This browser cannot copy the link; copy it from here:");
  await expect(other.locator("#status")).not.toContainText("copied");
  await expect(other.locator("#status a")).toHaveAttribute("href", /#seed=\d+/);
  await without.close();
});

// What a numeric field makes of what is typed: only whole numbers go in, as on the desktop.
const typed = [
  { keys: "2.5", shown: "25" },
  { keys: "1e2", shown: "12" },
  { keys: "-4", shown: "1", after: "Tab" },
  { keys: "500", shown: "100", after: "Tab" },
];

test("a numeric field refuses what is not a whole number in its range", async ({ page }) => {
  await openPage(page);
  const field = control(page, "VandretFeltSizeSpinEdit");
  for (const c of typed) {
    await field.focus();
    await page.keyboard.press("ControlOrMeta+a");
    await page.keyboard.press("Delete");
    await page.keyboard.type(c.keys);
    if (c.after) await page.keyboard.press(c.after);
    await expect(field, c.keys).toHaveValue(c.shown);
  }
  await field.focus();
  await page.keyboard.press("ControlOrMeta+a");
  await page.keyboard.type("2.5");
  await control(page, "OKButton").click();
  expect(await page.evaluate(() => localStorage.getItem("Vindelgang.ini"))).toContain("\r\nFeltSizeVandret=25\r\n");
});

test("Start with fields not saved says the saver ran with the stored settings", async ({ page }) => {
  await openPage(page);
  await page.locator("#start-button").click();
  await expect(page.locator("#stage[data-mode=saver]")).toBeVisible();
  await page.keyboard.press("x");
  await expect(page.locator("#stage")).toBeHidden();
  await expect(page.locator("#status")).toHaveText("");
  await control(page, "VaegTykkelseSpinEdit").fill("5");
  await page.locator("#start-button").click();
  await expect(page.locator("#stage[data-mode=saver]")).toBeVisible();
  await page.keyboard.press("x");
  await expect(page.locator("#stage")).toBeHidden();
  await expect(page.locator("#status")).toHaveText(
    "The screen saver ran with the stored settings; the changed fields are not saved (Ok saves them).");
});

test("the status line follows a change of language", async ({ page }) => {
  await openPage(page);
  await control(page, "OKButton").click();
  await expect(page.locator("#status")).toHaveText("The settings are saved in this browser.");
  await showTab(page, "AboutTabSheet");
  await control(page, "SprogComboBox").selectOption("Dansk");
  await expect(page.locator("#status")).toHaveText("Indstillingerne er gemt i denne browser.");
  await control(page, "SprogComboBox").selectOption("English");
  await expect(page.locator("#status")).toHaveText("The settings are saved in this browser.");
});
