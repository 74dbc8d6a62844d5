// A turn handed over whose tab is closed before the player pressed "Done":
// the turn was noted as sent and its move kept unsent before its file was
// offered, so the same turn opened again in a new tab is refused. The box
// names the kept move, which lives in the browser's storage, as the download
// the page makes of it; that download, dropped on the page, is the kept turn
// again: the game hands it over again instead of playing it. The name is
// typed as a touch-only player types it, into the page's own field.
//   node unsent_test.js URL OUTPUT_DIR WEB_TURN_TESTS
'use strict';
const fs = require('fs');
const path = require('path');
const {startBrowser, openGame, check, cellCentre, turnForThePage, run} = require('./web_driver');

const [url, out, webTurnTests] = [process.argv[2], process.argv[3], process.argv[4]];
const kEmailNameEntry = 17, kEmailTurn = 15, kEmailMoveSent = 16;
const kSendPicture = [470, 140];

// Each download of a page by its name, once it has completed.
async function watchDownloads(page, folder) {
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder, eventsEnabled: true});
  const names = new Map(), completed = new Map();
  const completion = (name) => {
    if (!completed.has(name)) {
      let resolve;
      completed.set(name, {promise: new Promise(r => { resolve = r; }), resolve});
    }
    return completed.get(name);
  };
  cdp.on('Browser.downloadWillBegin', e => names.set(e.guid, e.suggestedFilename));
  cdp.on('Browser.downloadProgress', e => {
    if (e.state === 'completed') completion(names.get(e.guid)).resolve();
  });
  return name => completion(name).promise;
}


run(async () => {
  fs.mkdirSync(out, {recursive: true});
  const {downloads, bytes} = turnForThePage(webTurnTests, out);

  const browser = await startBrowser(path.join(out, 'profile'));
  let game = await openGame(browser, url, out);
  let page = game.page;
  const errors = [];
  try {
    // The turn played and handed over; the tab closed with the hand-over
    // dialog still open.
    let downloaded = await watchDownloads(page, downloads);
    await game.settle();
    await game.dropFile(bytes);
    await game.waitState(kEmailNameEntry);
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'entry');
    await page.keyboard.sendCharacter('Tap Player');
    await game.key('Enter');
    await game.answerUntil(kEmailTurn);
    await game.click(...cellCentre(1, 10));
    await game.settle();
    await game.click(...kSendPicture);
    await game.waitDialog('#vortle-chat');
    await page.click('#vortle-chat button[value=cancel]');
    await game.waitDialog('#vortle-mail');
    await downloaded('turn.vtl');
    await game.flushed();
    const kept = await page.evaluate(() => FS.readdir('/data/vortle/unsent').filter(f => f.endsWith('.vtl')));
    check(kept.length === 1, 'the move is kept unsent while the hand-over dialog is open: ' + kept.join());
    errors.push(...game.errors);
    await page.close();

    // The same turn in a new tab: refused, and the kept move offered as a download.
    game = await openGame(browser, url, out);
    page = game.page;
    downloaded = await watchDownloads(page, downloads);
    await game.settle();
    await game.dropFile(bytes);
    const refusal = await game.messageText();
    check(refusal.includes('has already been played here'), 'the turn is not played again in another tab');
    const name = (/kept in the file\n([^\n]*) \(your browser has saved it/.exec(refusal) || [])[1];
    check(name === kept[0] && !refusal.includes('/data/'),
          'the box names the kept move as the download the page offers: ' + JSON.stringify(refusal));
    await downloaded(name);
    const copy = fs.readFileSync(path.join(downloads, name));
    check(copy.equals(Buffer.from(await game.readFile('/data/vortle/unsent/' + name), 'latin1')),
          'the download is the kept file, byte for byte');
    await game.answer();
    await game.settle();

    // Dropped on the page, the download is the kept turn: handed over again, not played.
    await game.dropFile(copy, name);
    check((await page.evaluate(() => Module.arguments[0])) === '/data/vortle/unsent/' + name,
          'the dropped download opens the kept turn');
    await game.waitDialog('#vortle-mail');
    check((await page.evaluate(() => Module.lastMail.to)) === 'player1@example.org',
          'which the game hands over again, to the next player');
    await page.click('#vortle-mail .done');
    await game.answerUntil(kEmailMoveSent);
    check(await page.evaluate(() => !FS.analyzePath('/data/vortle/unsent').exists ||
                                    FS.readdir('/data/vortle/unsent').every(f => !f.endsWith('.vtl'))),
          'once the mail has gone the kept move goes');
    errors.push(...game.errors);
    check(errors.length === 0, 'no error on the console: ' + errors.join(' | '));
    console.log('PASS');
  } catch (e) {
    await page.screenshot({path: path.join(out, 'failed.png')}).catch(() => {});
    const open = await page.evaluate(
        () => [...document.querySelectorAll('dialog')].map(d => d.id + ': ' + d.textContent)).catch(() => []);
    console.error('dialogs: ' + JSON.stringify(open) + '; console: ' + game.errors.join(' | '));
    throw e;
  } finally {
    await browser.close();
  }
});
