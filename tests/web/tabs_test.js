// Pages of the site open at once in one browser share its storage: two pages
// that started with the same empty lists each play a Practice game (a board that
// the largest group first ends with a positive score) to a top score at
// the same time, and neither score is lost: a page opened afterwards lists
// both, and a third page that showed the top scores all along shows them too,
// told of each save. Each page is in a window of its own, so that all are
// shown and play at once.
//   node tabs_test.js URL OUTPUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const {startBrowser, openGame, check, kQuickBoard, playBoardOut, run} = require('./web_driver');

const [url, out] = [process.argv[2], process.argv[3]];
const kMainMenu = 0, kTopScores = 7, kScoreNameEntry = 21;
const kTopScoresItem = [520, 258];

// Plays the quick board out, the largest group first, to the top-score prompt, and enters the
// name.
async function playToTopScore(game, name) {
  await playBoardOut(game, kQuickBoard.number);
  check((await game.state()) === kScoreNameEntry, `${name}'s game ends with a top score`);
  await game.type(name);
  await game.key('Enter');
  await game.settle();
  await game.flushed();
}

async function showTopScores(game) {
  await game.waitFrame(f => !f.uniform(), 'the title picture');
  await game.waitState(kMainMenu);
  await game.settle();
  await game.click(...kTopScoresItem);
  await game.waitState(kTopScores);
  return game.settle();
}

// Counts, from now on, the page's copies of its whole data folder to the browser's storage
// (IDBFS's push), which would store its old copies of what the other pages changed.
async function countPushes(game) {
  await game.page.evaluate(() => {
    const sync = IDBFS.syncfs;
    Module.pushes = 0;
    IDBFS.syncfs = function(mount, populate) {
      if (!populate) ++Module.pushes;
      return sync.apply(this, arguments);
    };
  });
}

// The bands of pixel rows in which two frames differ: one a list entry.
function differingBands(a, b) {
  let bands = 0, inBand = false;
  for (let y = 0; y < a.h; ++y) {
    const differs = !a.crop(0, y, a.w, 1).same(b.crop(0, y, b.w, 1));
    if (differs && !inBand) ++bands;
    inBand = differs;
  }
  return bands;
}

run(async () => {
  fs.mkdirSync(out, {recursive: true});
  const browser = await startBrowser(path.join(out, 'profile'));
  const games = [];
  try {
    const watcher = await openGame(browser, url, out, undefined, {window: true});
    games.push(watcher);
    const empty = await showTopScores(watcher);
    const [ann, bob] = [await openGame(browser, url, null, undefined, {window: true}),
                        await openGame(browser, url, null, undefined, {window: true})];
    games.push(ann, bob);
    for (const game of [watcher, ann, bob]) await countPushes(game);
    for (const game of [ann, bob]) {
      await game.waitFrame(f => !f.uniform(), 'the title picture');
      await game.waitState(kMainMenu);
      await game.settle();
    }
    // Both games at once, each page with the lists it loaded (empty).
    await Promise.all([playToTopScore(ann, 'Ann'), playToTopScore(bob, 'Bob')]);

    const later = await openGame(browser, url, out, undefined, {window: true});
    games.push(later);
    const both = await showTopScores(later);
    await later.shot('top-scores-later');
    const entries = differingBands(empty, both);
    check(entries === 2, `a page opened afterwards lists both scores (${entries} entries)`);
    const shown = await watcher.waitFrame(f => f.same(both), 'the watching page to show both scores');
    check(shown.same(both), 'the page that showed the top scores all along shows both');
    await watcher.shot('top-scores-watcher');
    const pushes = await Promise.all([watcher, ann, bob].map(g => g.page.evaluate(() => Module.pushes)));
    check(pushes.every(n => n === 0), `each page stored only the files it saved (whole copies: ${pushes})`);
    const errors = games.flatMap(g => g.errors);
    check(errors.length === 0, 'no error on the console: ' + errors.join(' | '));
    console.log('PASS');
  } catch (e) {
    for (const [i, g] of games.entries())
      await g.page.screenshot({path: path.join(out, `failed-${i}.png`)}).catch(() => {});
    throw e;
  } finally {
    await browser.close();
  }
});
