// Opening an e-mail turn in the browser edition: a turn file made by the
// desktop game, dropped on the page, and the same file's text pasted, each
// start the game as the desktop game starts with the file's path (the
// e-mail game opened).
//   node email_test.js URL OUTPUT_DIR TURN_FILE
'use strict';
const fs = require('fs');
const path = require('path');
const {startBrowser, openGame, check} = require('./web_driver');

const [url, out, turnFile] = [process.argv[2], process.argv[3], process.argv[4]];
const kEmailOpened = 14;

(async () => {
  fs.mkdirSync(out, {recursive: true});
  const browser = await startBrowser(path.join(out, 'profile'));
  const game = await openGame(browser, url, out);
  const bytes = fs.readFileSync(turnFile);
  try {
    await game.settle();
    // Dropped on the page.
    const reloaded = game.page.waitForNavigation({waitUntil: 'load'});
    await game.page.evaluate((b64) => {
      const bin = atob(b64);
      const data = new Uint8Array(bin.length);
      for (let i = 0; i < bin.length; ++i) data[i] = bin.charCodeAt(i);
      const dt = new DataTransfer();
      dt.items.add(new File([data], 'turn.vtl'));
      document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));
    }, bytes.toString('base64'));
    await reloaded;
    await game.load();
    await game.page.waitForFunction(() => Module._vortle_screen_state, {timeout: 30000});
    check((await game.readFile('/data/inbox/turn.vtl')) === bytes.toString('latin1'),
          'the dropped file reaches the data folder byte for byte');
    check((await game.page.evaluate(() => Module.arguments || [])).includes('/data/inbox/turn.vtl'),
          'the game starts with the file\'s path');
    await game.page.waitForFunction((s) => Module._vortle_screen_state() === s,
                                    {timeout: 30000}, kEmailOpened);
    await game.shot('dropped');
    check(true, 'the dropped turn opens the e-mail game');

    // Its text pasted, as a webmail user would.
    await game.page.evaluate(() => FS.unlink('/data/inbox/turn.vtl'));
    const again = game.page.waitForNavigation({waitUntil: 'load'});
    await game.page.evaluate((text) => {
      const dt = new DataTransfer();
      dt.setData('text/plain', text);
      document.dispatchEvent(new ClipboardEvent('paste', {clipboardData: dt, bubbles: true, cancelable: true}));
    }, bytes.toString('latin1').replace(/\r\n/g, '\n'));
    await again;
    await game.load();
    await game.page.waitForFunction((s) => Module._vortle_screen_state() === s,
                                    {timeout: 30000}, kEmailOpened);
    check(true, 'the pasted text opens the e-mail game');
    check(game.errors.length === 0, 'no error on the console: ' + game.errors.join(' | '));
    console.log('PASS');
  } finally {
    await browser.close();
  }
})().catch(e => {
  console.error('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
