// The saver full screen: started by the button, the S key or Test, ended by a key, a
// mouse button or a mouse movement by the saver's rule.
"use strict";
const { test, expect } = require("@playwright/test");
const { collectErrors } = require("./helpers");

async function openPage(page) {
  await page.goto("/");
  await expect(page.locator("body[data-ready]")).toHaveCount(1);
}

// Full screen, the maze animating on a canvas of the screen's size in device pixels.
async function expectRunning(page) {
  const stage = page.locator("#stage");
  await expect(stage).toBeVisible();
  await expect.poll(() => page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id))
    .toBe("stage");
  await expect.poll(() => page.evaluate(() => Number(document.getElementById("vindelgang").dataset.frames || 0)))
    .toBeGreaterThan(2);
  const size = await page.evaluate(() => {
    const canvas = document.getElementById("vindelgang");
    const stage = document.getElementById("stage");
    return { width: canvas.width, height: canvas.height,
             expected: [Math.round(stage.clientWidth * devicePixelRatio),
                        Math.round(stage.clientHeight * devicePixelRatio)] };
  });
  expect([size.width, size.height]).toEqual(size.expected);
  expect(await page.evaluate(() => getComputedStyle(document.getElementById("stage")).cursor)).toBe("none");
}

async function expectEnded(page) {
  await expect(page.locator("#stage")).toBeHidden();
  await expect.poll(() => page.evaluate(() => document.fullscreenElement)).toBe(null);
}

const starts = {
  button: (page) => page.locator("#start-button").click(),
  key: async (page) => {
    await page.locator("#page-title").click();
    await page.keyboard.press("s");
  },
  test: (page) => page.locator("#vg-TestButton").click(),
};

const ends = {
  key: (page) => page.keyboard.press("x"),
  click: (page) => page.mouse.click(400, 300),
  "right button": (page) => page.mouse.click(400, 300, { button: "right" }),
  "mouse movement": async (page) => {
    // The first move records where the pointer is; moves along one axis never close,
    // however far; 3 pixels away on both axes at once do.
    await page.mouse.move(200, 200);
    await page.mouse.move(210, 200);
    await page.mouse.move(200, 260);
    await expect(page.locator("#stage")).toBeVisible();
    await page.mouse.move(203, 203);
  },
};

const combinations = [["button", "key"], ["key", "click"], ["test", "mouse movement"],
                      ["button", "mouse movement"], ["test", "right button"]];

// The mouse rule counts stillness: a machine that stalls between two moves must not change
// what they mean, so the page's clock stands still while the moves are made.
async function installClock(page) {
  await page.clock.install();
}

async function stopClock(page) {
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 100));
}

for (const [start, end] of combinations) {
  test(`the saver starts by ${start} and ends by ${end}`, async ({ page }) => {
    const errors = collectErrors(page);
    await installClock(page);
    await openPage(page);
    await page.mouse.move(5, 5);
    await starts[start](page);
    await expectRunning(page);
    await stopClock(page);
    await ends[end](page);
    await expectEnded(page);
    expect(errors).toEqual([]);
  });
}

test("after a close in saver mode the next five mouse moves are ignored", async ({ page }) => {
  await installClock(page);
  await openPage(page);
  await starts.button(page);
  await expectRunning(page);
  await page.keyboard.press("x");
  await expectEnded(page);
  await starts.button(page);
  await expectRunning(page);
  await stopClock(page);
  // Five ignored, then one recorded as the anchor, then the closing one.
  for (let i = 0; i < 6; ++i) {
    await page.mouse.move(100 + 20 * i, 100 + 20 * i);
    await expect(page.locator("#stage")).toBeVisible();
  }
  await page.mouse.move(300, 300);
  await expectEnded(page);
});

test("leaving full screen by the browser's own means ends the saver", async ({ page }) => {
  await openPage(page);
  await starts.button(page);
  await expectRunning(page);
  await page.evaluate(() => document.exitFullscreen());
  await expectEnded(page);
});

// Each way to start a run, from the control that has the focus before it.
const focusedStarts = [
  { name: "the start button", control: "#start-button", press: "Enter", back: "#start-button" },
  { name: "the S key", control: "#save-button", press: "s", back: "#save-button" },
  { name: "Test", control: "#vg-TestButton", press: "Enter", back: "#vg-TestButton" },
  { name: "Alt+T", control: "#vg-SolveCheckBox", press: "Alt+t", back: "#vg-TestButton" },
];

for (const c of focusedStarts) {
  test(`after a run started by ${c.name} the focus is back on the control that started it`, async ({ page }) => {
    await openPage(page);
    await page.locator(c.control).focus();
    await page.keyboard.press(c.press);
    await expectRunning(page);
    await page.keyboard.press("x");
    await expectEnded(page);
    await expect(page.locator(c.back)).toBeFocused();
  });
}

// Touches as the browser gets them from a touch screen, one gesture on one session.
async function touches(page, steps) {
  const cdp = await page.context().newCDPSession(page);
  for (const [type, points] of steps) {
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y]) => ({ x, y })) });
  }
  await cdp.detach();
}

const gestures = {
  tap: (page) => page.touchscreen.tap(300, 300),
  swipe: (page) => {
    const moves = [];
    for (let x = 120; x <= 300; x += 20) moves.push(["touchMove", [[x, 300]]]);
    return touches(page, [["touchStart", [[100, 300]]], ...moves, ["touchEnd", []]]);
  },
  "two-finger touch": (page) => touches(page, [["touchStart", [[200, 300], [400, 300]]], ["touchEnd", []]]),
};

test.describe("on a touch screen", () => {
  // A phone, as the visitors meet the page on one.
  test.use({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
  for (const [name, gesture] of Object.entries(gestures)) {
    test(`a ${name} ends the saver`, async ({ page }) => {
      await openPage(page);
      await starts.button(page);
      await expectRunning(page);
      await gesture(page);
      await expectEnded(page);
    });
  }
});

test("the preview holds still while the saver runs, and goes on after it", async ({ page }) => {
  // Cells of one pixel, so the preview's maze is far from done while the test looks.
  await page.addInitScript(() => localStorage.setItem("Vindelgang.ini",
    "[Vindelgang]\r\nFeltSizeVandret=1\r\nFeltSizeLodret=1\r\nVaegTykkelse=1\r\n"));
  await openPage(page);
  const frames = () => page.evaluate(() => Number(document.getElementById("preview").dataset.frames || 0));
  await expect.poll(frames).toBeGreaterThan(1);
  await starts.button(page);
  await expectRunning(page);
  const before = await frames();
  // Twenty animation frames of the saver's, and not one more picture in the preview.
  await page.evaluate(() => new Promise((done) => {
    let left = 20;
    const next = () => (--left > 0 ? requestAnimationFrame(next) : done());
    requestAnimationFrame(next);
  }));
  expect(await frames()).toBe(before);
  await page.keyboard.press("x");
  await expectEnded(page);
  await expect.poll(frames).toBeGreaterThan(before);
});
