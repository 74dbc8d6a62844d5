// Figures of the browser edition in Debian's headless Chromium (run by hand,
// not a test): the gzipped download, navigation to the first drawn frame
// (a fresh profile, then again from the browser's cache), the frames and the
// length of a group's removal, and the main menu's idle CPU.
//   bash scripts/web.sh --build-only
//   NODE_PATH=build-web/node/node_modules node bench/web/web_bench.js URL SITE_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {startBrowser, openGame} = require('../../tests/web/web_driver');

const [url, site] = [process.argv[2], process.argv[3]];

(async () => {
  let total = 0;
  for (const f of fs.readdirSync(site)) {
    const gz = zlib.gzipSync(fs.readFileSync(path.join(site, f)), {level: 9}).length;
    total += gz;
    console.log(`download: ${f} ${(gz / 1024).toFixed(0)} KiB gzipped`);
  }
  console.log(`download: total ${(total / 1048576).toFixed(2)} MiB gzipped`);

  const browser = await startBrowser(fs.mkdtempSync(path.join(os.tmpdir(), 'vortle-bench-')));
  const game = await openGame(browser, url, null);
  const first = async () => game.page.evaluate(() => ({
    frame: Math.round(Module.firstPresentMs), ready: Math.round(Module.runtimeReadyMs)}));
  console.log('first frame, fresh profile: %j ms after navigation start', await first());
  await game.reload();
  console.log('first frame, from the cache: %j ms after navigation start', await first());

  // The main menu, idle: CPU time of the page's main thread over 10 s.
  await game.waitFrame(f => game.idle && !f.uniform(), 'the main menu');
  await game.settle();
  const cdp = await game.page.createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => {
    const m = (await cdp.send('Performance.getMetrics')).metrics;
    return m.find(x => x.name === 'TaskDuration').value;
  };
  const t0 = await busy(), w0 = Date.now();
  await new Promise(r => setTimeout(r, 10000));
  const t1 = await busy(), w1 = Date.now();
  console.log(`idle main menu: ${(100 * (t1 - t0) / ((w1 - w0) / 1000)).toFixed(2)} % of a core`);

  // A removal: the presents of its animation, timed in the page.
  await game.click(370, 220);
  const dealt = await game.settle();
  await game.click(19, 325);
  await game.settle();
  await game.page.evaluate(() => { Module.presentTimes = []; });
  await game.click(25, 319);
  await game.settle();
  const times = await game.page.evaluate(() => Module.presentTimes);
  console.log(`removal: ${times.length} frames in ${Math.round(times[times.length - 1] - times[0])} ms`);
  await browser.close();
})().catch(e => { console.error(e); process.exit(1); });
