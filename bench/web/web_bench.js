// Figures of the browser edition in Debian's headless Chromium (run by hand,
// not a test): the site as it is sent (the build's gzipped copies, as
// scripts/web_server.py sends them), a first visit over a 10 Mbit/s line with
// 40 ms of latency (what the first load downloads, and when the first frame
// is drawn), navigation to the first drawn frame on the machine itself (a
// fresh profile, then again from the browser's cache), the frames and the
// length of a group's removal, and the main menu's idle CPU.
//   bash scripts/web.sh --build-only
//   /usr/bin/python3 scripts/web_server.py build-web/site 8000 &
//   NODE_PATH=build-web/node/node_modules node bench/web/web_bench.js http://127.0.0.1:8000/ build-web/site
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {startBrowser, openGame} = require('../../tests/web/web_driver');

const [url, site] = [process.argv[2], process.argv[3]];
// The goals: a first download of at most 1.2 MB, the first frame within 1.5 s on that line.
const kGoalBytes = 1.2e6, kGoalFirstFrameMs = 1500;
const kLine = {offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8};

(async () => {
  let total = 0;
  for (const f of fs.readdirSync(site).filter(f => !f.endsWith('.gz')).sort()) {
    const gz = path.join(site, f + '.gz');
    const sent = fs.existsSync(gz) ? fs.statSync(gz).size : fs.statSync(path.join(site, f)).size;
    total += sent;
    console.log(`site: ${f} ${(fs.statSync(path.join(site, f)).size / 1024).toFixed(0)} KiB, ` +
                `sent as ${(sent / 1024).toFixed(0)} KiB`);
  }
  console.log(`site: ${(total / 1e6).toFixed(3)} MB sent in all (goal: at most ${kGoalBytes / 1e6} MB)`);

  // A first visit over the line: a fresh profile, the network slowed in the browser.
  {
    const browser = await startBrowser(fs.mkdtempSync(path.join(os.tmpdir(), 'vortle-bench-')));
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 800});
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', kLine);
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => window.Module && Module.firstPresentMs, {timeout: 60000});
    const first = await page.evaluate(() => {
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      return {frame: Math.round(Module.firstPresentMs),
              bytes: entries.reduce((n, e) => n + e.transferSize, 0)};
    });
    console.log(`first visit at 10 Mbit/s, 40 ms: first frame ${first.frame} ms after navigation start ` +
                `(goal: ${kGoalFirstFrameMs} ms), ${(first.bytes / 1e6).toFixed(3)} MB downloaded by then`);
    await browser.close();
  }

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
  await game.settle();
  await game.click(19, 325);
  await game.settle();
  await game.page.evaluate(() => { Module.presentTimes = []; });
  await game.click(25, 319);
  await game.settle();
  const times = await game.page.evaluate(() => Module.presentTimes);
  console.log(`removal: ${times.length} frames in ${Math.round(times[times.length - 1] - times[0])} ms`);
  await browser.close();
})().catch(e => { console.error(e); process.exit(1); });
