// What a browser does to a page in the middle of a game leaves nothing
// broken: a Practice game survives its tab being hidden and shown again, the
// window being resized (the game stays magnified by a whole number, drawn,
// and answers clicks and keys at the right cells) and a lost focus, and comes
// back after a reload (the page asks whether to continue it; Enter is Yes); an
// e-mail turn interrupted by a reload opens again from its file.
//   node resume_test.js URL OUTPUT_DIR WEB_TURN_TESTS
'use strict';
const fs = require('fs');
const path = require('path');
const {startBrowser, openGame, check, cellCentre, cellRect, readBoard, emptyCells, largestGroup, desktopTurn, run} =
    require('./web_driver');

const [url, out, webTurnTests] = [process.argv[2], process.argv[3], process.argv[4]];
const kPractice = [370, 220];
const kPracticeGame = 4;
const kEmailTurn = 15, kEmailNameEntry = 17;
const kPanel = [378, 272, 232, 66];
const kPanelBlank = [500, 250];
// Browser windows and the magnification the game gets in each (the page
// keeps 48 points of its height for its two lines of text).
const kWindows = [
  {width: 1300, height: 800, scale: 2},
  {width: 700, height: 420, scale: 1},
  {width: 1900, height: 1200, scale: 3},
];

run(async () => {
  fs.mkdirSync(out, {recursive: true});
  const browser = await startBrowser(path.join(out, 'profile'));
  const game = await openGame(browser, url, out);
  const page = game.page;
  try {
    await game.waitFrame(f => !f.uniform(), 'the title picture');
    await game.waitState(0);
    await game.click(...kPractice);
    await game.waitState(kPracticeGame);
    const dealt = await game.settle();
    let board = readBoard(dealt);
    let group = largestGroup(board);
    await game.click(...cellCentre(...group.cells[0]));
    const lit = await game.settle();
    check(!lit.crop(...kPanel).same(dealt.crop(...kPanel)), 'a group of the Practice game is lit');
    // The pieces of the group as the game lit them.
    let groupSize = changedCells(dealt, lit);

    // The tab hidden behind another, then shown again.
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden');
    check(true, 'the game\'s tab is hidden behind another');
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible');
    await other.close();
    const shown = await game.settle();
    check(shown.same(lit), 'shown again, the tab shows the game as it was');
    check((await game.state()) === kPracticeGame, 'the Practice game goes on');

    // The window resized: at each size the game is magnified by the largest
    // whole number that fits, the page shows its pixels unblurred, and the
    // board answers clicks where its cells are drawn.
    let frame = shown;
    let removals = 0;
    for (const w of kWindows) {
      await page.setViewport({width: w.width, height: w.height});
      await page.waitForFunction(
          (k) => document.getElementById('canvas').getBoundingClientRect().width === 600 * k,
          {}, w.scale);
      const box = await (await page.$('#canvas')).boundingBox();
      check(box.width === 600 * w.scale && box.height === 350 * w.scale,
            `in a ${w.width} x ${w.height} window the game is shown at ${w.scale} x`);
      check((await game.settle()).same(frame), 'the resized window shows the same game');
      const bad = await shownPixelsDiffer(page);
      check(bad === 0, `every pixel on the screen is the game's, magnified ${w.scale} times (${bad} differ)`);
      await game.shot(`resized-${w.scale}x`);
      // The second click on the lit group removes it; the next group is lit.
      const before = frame;
      const [x, y] = cellCentre(...group.cells[0]);
      await game.click(x + 6, y + 6);
      frame = await game.settle();
      const emptied = emptyCells(frame) - emptyCells(before);
      // (A click beside the lit group would light another one instead.)
      check(emptied === groupSize,
            `at ${w.scale} x the click removes the ${groupSize} pieces of the group at ` +
            `column ${group.cells[0][0]}, row ${group.cells[0][1]} (${emptied} cells emptied)`);
      ++removals;
      board = readBoard(frame, board.pieces);
      group = largestGroup(board);
      if (!group || group.cells.length < 2 || (await game.state()) !== kPracticeGame) break;
      await game.click(...cellCentre(...group.cells[0]));
      const unlit = frame;
      frame = await game.settle();
      groupSize = changedCells(unlit, frame);
    }
    check(removals === kWindows.length, 'a group removed at each size');

    // The focus lost to the page around the game, then to another window: the
    // keys still reach the game, and a click on it takes the focus back.
    await page.setViewport({width: 1300, height: 800});
    frame = await game.settle();
    await page.mouse.click(5, 400);
    check(await page.evaluate(() => document.activeElement !== document.getElementById('canvas')),
          'a click beside the game takes the focus off it');
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await game.key('ArrowUp');
    const framed = await game.settle();
    check(!framed.same(frame), 'a key still reaches the game (the cell frame shows)');
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    await game.click(...kPanelBlank);
    check(await page.evaluate(() => document.activeElement === document.getElementById('canvas')),
          'a click on the game gives it the focus back');
    await game.settle();
    const [gx, gy] = cellCentre(...group.cells[0]);
    await game.click(gx, gy);
    const litAgain = await game.settle();
    await game.click(gx + 6, gy + 6);
    check(emptyCells(await game.settle()) > emptyCells(litAgain),
          'after the focus came back a group is removed');
    check(game.errors.length === 0, 'no error on the console: ' + game.errors.join(' | '));

    // The page reloaded in the middle of the game: after the title it asks whether to
    // continue the game, and Enter (Yes) brings it back as it stood, every pixel.
    const inPlay = await game.settle();
    await game.flushed();
    await game.reload();
    await game.waitDialog('#vortle-message');
    check(await page.$eval('#vortle-message',
                           d => /Continue your Practice game on board \d+\?/.test(d.textContent)),
          'the reloaded page offers the game in play');
    await page.screenshot({path: path.join(out, 'continue-box.png')});
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('#vortle-message'));
    await game.waitState(kPracticeGame);
    const continued = await game.settle();
    await game.shot('continued');
    check(continued.same(inPlay), 'Enter continues the game as it stood before the reload');
    const [cx, cy] = cellCentre(...largestGroup(readBoard(continued, board.pieces)).cells[0]);
    await game.click(cx, cy);
    const litOnceMore = await game.settle();
    await game.click(cx + 6, cy + 6);
    check(emptyCells(await game.settle()) > emptyCells(litOnceMore), 'and it plays on');
    // Left for the main menu, the game is no longer kept.
    await game.key('Escape');
    await game.waitState(0);
    check(!(await page.evaluate(() => FS.readdir('/data/vortle').includes('kept_game.dat'))),
          'a game left for the main menu is not kept');
    check(game.errors.length === 0, 'no error on the console: ' + game.errors.join(' | '));

    // An e-mail turn from the desktop game, opened on the page and reloaded
    // while the player is at it: the page opens the turn again from its file.
    const turns = path.join(out, 'turns');
    fs.mkdirSync(turns, {recursive: true});
    desktopTurn(webTurnTests, 'DesktopMakesATurnForThePage', turns);
    const file = path.join(turns, 'desktop-turn.vtl');
    await game.dropFile(fs.readFileSync(file));
    await game.waitState(kEmailNameEntry);
    await enterNameAndWatchReplay(game);
    const turn = await game.settle();
    await game.shot('turn-before-reload');
    await game.reload();
    await game.waitState(kEmailNameEntry);
    check(true, 'reloaded in the middle of the turn, the page opens the turn again');
    await enterNameAndWatchReplay(game);
    check((await game.settle()).same(turn), 'the turn looks as it did before the reload');

    // The same with the page's plain address: the main menu, and the file
    // picker opens the turn again.
    await page.goto(url, {waitUntil: 'load'});
    await game.load();
    await game.waitState(0);
    const picked = page.waitForNavigation({waitUntil: 'load'});
    await (await page.$('#turn input')).uploadFile(file);
    await picked;
    await game.load();
    await game.waitState(kEmailNameEntry);
    await enterNameAndWatchReplay(game);
    check((await game.settle()).same(turn), 'the file picker opens the turn again where it was');
    await game.click(...cellCentre(1, 10));
    const moved = await game.settle();
    check(!moved.same(turn), 'and the move can be made');
    check(game.errors.length === 0, 'no error on the console: ' + game.errors.join(' | '));
    console.log('PASS');
  } catch (e) {
    await page.screenshot({path: path.join(out, 'failed.png')}).catch(() => {});
    throw e;
  } finally {
    await browser.close();
  }
});


// How many cells of the board differ between two frames.
function changedCells(a, b) {
  let changed = 0;
  for (let c = 1; c <= 10; ++c)
    for (let r = 1; r <= 10; ++r)
      if (!a.crop(...cellRect(c, r)).same(b.crop(...cellRect(c, r)))) ++changed;
  return changed;
}

// The name entered, then the replay watched to the player's turn (its
// message boxes, the desktop player's chat among them, answered).
async function enterNameAndWatchReplay(game) {
  await game.type('Page Player');
  await game.key('Enter');
  await game.answerUntil(kEmailTurn);
}

// Compares what the screen shows of the canvas (a screenshot of it) with the
// canvas's own pixels magnified by the whole-number scale: returns how many
// of the screen's pixels differ.
async function shownPixelsDiffer(page) {
  const shot = await (await page.$('#canvas')).screenshot({encoding: 'base64'});
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const seen = g.getImageData(0, 0, c.width, c.height).data;
    const game = document.getElementById('canvas');
    const own = game.getContext('2d').getImageData(0, 0, game.width, game.height).data;
    const k = c.width / game.width;
    if (k !== Math.floor(k) || c.height !== game.height * k) return c.width * c.height;
    let bad = 0;
    for (let y = 0; y < c.height; ++y) {
      for (let x = 0; x < c.width; ++x) {
        const i = (y * c.width + x) * 4, j = (Math.floor(y / k) * game.width + Math.floor(x / k)) * 4;
        if (seen[i] !== own[j] || seen[i + 1] !== own[j + 1] || seen[i + 2] !== own[j + 2]) ++bad;
      }
    }
    return bad;
  }, shot);
}
