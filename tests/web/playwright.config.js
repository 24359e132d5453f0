// The browser tests: Playwright's test runner driving Debian's Chromium headless (no
// browser is downloaded), against the built page served from build/web/site.
"use strict";
const path = require("path");
const { defineConfig } = require("@playwright/test");

const root = path.resolve(__dirname, "../..");
// VG_WEB_SITE: another built site to test (an older build, to see a new test fail there).
const site = process.env.VG_WEB_SITE || path.join(root, "build/web/site");
const port = Number(process.env.VG_WEB_TEST_PORT || 8651);

module.exports = defineConfig({
  testDir: __dirname,
  testMatch: "*.test.js",
  // A busy 2-core machine: one browser at a time, and generous waits. No test measures time.
  workers: 1,
  fullyParallel: false,
  timeout: 180_000,
  expect: { timeout: 60_000 },
  reporter: [["list"]],
  outputDir: path.join(root, "build/web-test-results"),
  use: {
    baseURL: `http://localhost:${port}/`,
    browserName: "chromium",
    headless: true,
    viewport: { width: 1280, height: 900 },
    acceptDownloads: true,
    launchOptions: {
      executablePath: process.env.VG_CHROMIUM || "/usr/bin/chromium",
    },
  },
  webServer: {
    command: `node ${JSON.stringify(path.join(root, "web/serve.js"))} ${JSON.stringify(site)} ${port}`,
    url: `http://localhost:${port}/`,
    reuseExistingServer: false,
    stdout: "ignore",
    stderr: "pipe",
  },
});
