// The README's picture of the browser edition: a Practice game in progress
// on the real page in headless Chromium, the game at its own size. Made by
//   VORTLE_WEB_TESTS=screenshot bash scripts/web-test.sh
// which leaves it in build-web/test-output/screenshot/web-practice.png.
//   node screenshot.js URL OUTPUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const {startBrowser, openGame, check, cellCentre, readBoard, largestGroup, run} = require('./web_driver');

const [url, out] = [process.argv[2], process.argv[3]];
const kPractice = [370, 220];
const kPracticeGame = 4;
const kMoves = 3;

run(async () => {
  fs.mkdirSync(out, {recursive: true});
  const browser = await startBrowser(path.join(out, 'profile'));
  const game = await openGame(browser, url, null);
  try {
    // A window in which the game is shown at its own 600 x 350.
    await game.page.setViewport({width: 800, height: 450});
    await game.waitFrame(f => !f.uniform(), 'the title picture');
    await game.waitState(0);
    await game.click(...kPractice);
    await game.waitState(kPracticeGame);
    let frame = await game.settle();
    const pieces = readBoard(frame).pieces;
    // A few of the largest groups removed, then the next one lit.
    for (let i = 0; i <= kMoves; ++i) {
      const [x, y] = cellCentre(...largestGroup(readBoard(frame, pieces)).cells[0]);
      await game.click(x, y);
      frame = await game.settle();
      if (i === kMoves) break;
      await game.click(x + 6, y + 6);
      frame = await game.settle();
    }
    // The pointer off the board, so that it lights nothing.
    await game.page.mouse.move(0, 0);
    await game.settle();
    check((await game.state()) === kPracticeGame, 'a Practice game in progress');
    const shot = path.join(out, 'web-practice-full.png');
    await (await game.page.$('#canvas')).screenshot({path: shot});
    // 256 colours (ImageMagick) keep the README's picture at a third of the size.
    const file = path.join(out, 'web-practice.png');
    execFileSync('convert', [shot, '-strip', '-colors', '256', '-define', 'png:compression-level=9',
                             'PNG8:' + file]);
    check(fs.statSync(file).size < 60000, 'the picture is in ' + file);
    console.log('PASS');
  } finally {
    await browser.close();
  }
});
