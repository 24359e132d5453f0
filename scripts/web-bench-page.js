// The page's own figures in headless Chromium (run by scripts/web-bench.sh):
// - the saver at 3840x2160 with 1-pixel cells at Hastighed 6: pixels put on the canvas
//   per pixel that changed, and the frame work's percentiles;
// - the same at 1920x1080 with the processor slowed 4x (Chromium's CPU throttling):
//   frames a second, frame work, and the share of the maze's own speed it keeps;
// - a large link picture drawn in the page against vindelgang-render drawing it natively.
//
//   node scripts/web-bench-page.js SITE RENDER_TOOL [seconds]
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");
const { execFileSync, spawn } = require("child_process");
const { chromium } = require(path.join(__dirname, "../tests/web/node_modules/playwright"));

const [site, renderTool, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 6);
const onePixel = "[Vindelgang]\r\nFeltSizeVandret=1\r\nFeltSizeLodret=1\r\nVaegTykkelse=1\r\nHastighed=6\r\n";

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] : NaN;
}

async function serve() {
  const server = spawn(process.execPath, [path.join(__dirname, "../web/serve.js"), site, "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  const address = await new Promise((done) => server.stdout.once("data", (line) =>
    done(String(line).match(/http:\/\/\S+/)[0])));
  return { server, address };
}

// The saver for `seconds` on a viewport of width x height, the processor slowed `throttle`
// times; the figures the page keeps.
async function saver(browser, address, width, height, throttle) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.addInitScript((text) => localStorage.setItem("Vindelgang.ini", text), onePixel);
  await page.goto(address + "?bench");
  await page.waitForSelector("body[data-ready]");
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  await page.click("#start-button");
  await page.waitForFunction(() => Number(document.getElementById("vindelgang").dataset.frames || 0) > 2);
  const start = await page.evaluate(() => ({ at: performance.now(), work: vindelgangBench.frameWork().length,
                                             counts: vindelgangBench.counts() }));
  await page.waitForTimeout(seconds * 1000);
  const end = await page.evaluate(() => ({ at: performance.now(), work: vindelgangBench.frameWork(),
                                           counts: vindelgangBench.counts(),
                                           frames: Number(document.getElementById("vindelgang").dataset.frames) }));
  await context.close();
  const saverCounts = (c) => c.find((x) => x.canvas === "vindelgang");
  const put = saverCounts(end.counts).put - saverCounts(start.counts).put;
  const changed = saverCounts(end.counts).changed - saverCounts(start.counts).changed;
  const work = end.work.slice(-Math.max(1, end.work.length - start.work));
  const elapsed = (end.at - start.at) / 1000;
  return { put, changed, work, elapsed, frames: work.length / elapsed,
           busy: work.reduce((a, b) => a + b, 0) / (end.at - start.at) };
}

// Milliseconds for the page to draw a link's pictures, and for the render tool natively.
async function linkPicture(browser, address, size) {
  const fragment = `seed=7&size=${size}x${size}&FeltSizeVandret=1&FeltSizeLodret=1&VaegTykkelse=1`;
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  await page.goto(address + "?bench");
  await page.waitForSelector("body[data-ready]");
  const started = Date.now();
  await page.goto(address + "?bench#" + fragment);
  await page.waitForSelector("canvas#vindelgang[data-done]", { timeout: 600_000 });
  const loadMs = Date.now() - started;
  const pageMs = Number(await page.locator("canvas#vindelgang").getAttribute("data-draw-ms"));
  await context.close();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "vg-bench-"));
  const settings = path.join(folder, "Vindelgang.ini");
  fs.writeFileSync(settings, "[Vindelgang]\r\nFeltSizeVandret=1\r\nFeltSizeLodret=1\r\nVaegTykkelse=1\r\n");
  const nativeStarted = Date.now();
  execFileSync(renderTool, ["--settings", settings, "--seed", "7", "--size", `${size}x${size}`,
                            "--out", path.join(folder, "picture.ppm")], { stdio: "ignore" });
  const nativeMs = Date.now() - nativeStarted;
  fs.rmSync(folder, { recursive: true, force: true });
  return { pageMs, loadMs, nativeMs };
}

(async () => {
  const { server, address } = await serve();
  const browser = await chromium.launch({ executablePath: process.env.VG_CHROMIUM || "/usr/bin/chromium" });
  try {
    const report = (name, r) => {
      console.log(`${name}: ${(r.put / Math.max(1, r.changed)).toFixed(2)} pixels put per pixel changed ` +
        `(${(r.put / r.elapsed / 1e6).toFixed(1)} M put, ${(r.changed / r.elapsed / 1e6).toFixed(1)} M changed a second); ` +
        `frame work p50 ${percentile(r.work, 50).toFixed(1)} ms, p95 ${percentile(r.work, 95).toFixed(1)} ms, ` +
        `p99 ${percentile(r.work, 99).toFixed(1)} ms; ${r.frames.toFixed(0)} frames a second, main thread ` +
        `${(100 * r.busy).toFixed(0)} % busy with frames`);
    };
    report("Saver 3840x2160, 1-pixel cells, Hastighed 6", await saver(browser, address, 3840, 2160, 1));
    const fast = await saver(browser, address, 1920, 1080, 1);
    report("Saver 1920x1080, same", fast);
    const slow = await saver(browser, address, 1920, 1080, 4);
    report("Saver 1920x1080, same, processor 4x slower", slow);
    // The maze's speed shows in the pixels it changes a second.
    console.log(`With the processor 4x slower the maze keeps ${(100 * (slow.changed / slow.elapsed) /
      (fast.changed / fast.elapsed)).toFixed(0)} % of its speed`);
    const size = Number(process.env.VG_BENCH_LINK_SIZE || 4096);
    const link = await linkPicture(browser, address, size);
    console.log(`Link picture ${size}x${size}, 1-pixel cells: page ${link.pageMs} ms, vindelgang-render ` +
      `${link.nativeMs} ms, ratio ${(link.pageMs / link.nativeMs).toFixed(2)}x (with loading the page ${link.loadMs} ms)`);
  } finally {
    await browser.close();
    server.kill();
  }
})();
