// The browser edition in Debian's headless Chromium, driven as a player
// would: the title and the main menu are drawn, a Practice game is played
// out to a top score whose name is entered (its summary names the best score
// found for its board, which the page stores), the page is reloaded and the
// score and the best scores found are still there, an option survives a
// reload, a message box is answered. Every wait is for something the test
// needs (a pixel, a state of the game's loop, a file), never a fixed time.
// The page's download: each file came compressed, and its sounds (the
// desktop's WAV files as Ogg Opus) decode in the browser to the desktop's
// lengths.
//   node page_test.js URL OUTPUT_DIR [WEB_TURN_TESTS, beside the desktop's resources folder]
'use strict';
const fs = require('fs');
const path = require('path');
const {startBrowser, openGame, check, kCell, cellCentre, cellRect, readBoard, largestGroup, kQuickBoard,
       playBoardOut, run} =
    require('./web_driver');

const [url, out, webTurnTests] = [process.argv[2], process.argv[3], process.argv[4]];

// A WAV file's length in seconds (its data chunk over its bytes a second).
function wavSeconds(file) {
  const b = fs.readFileSync(file);
  let rate = 0, i = 12;
  for (; i + 8 <= b.length; i += 8 + b.readUInt32LE(i + 4)) {
    const id = b.toString('latin1', i, i + 4);
    if (id === 'fmt ') rate = b.readUInt32LE(i + 8 + 8);  // bytes a second
    if (id === 'data') return b.readUInt32LE(i + 4) / rate;
  }
  throw new Error('no data in ' + file);
}

// Main menu regions and the Practice board (client points).
const kPractice = [370, 220];
const kTopScores = [520, 258];
const kOptions = [470, 153];
const kOptionsReturn = [300, 314];
const kPracticeGame = 4;
const kScoreNameEntry = 21;
// Practice is the seventh item of the main menu in reading order.
const kTabsToPractice = 7;
const kMenuBlank = [300, 320];
// The ring of the key frame around a cell (2 pixels outside its square).
const ringAround = (c, r) => [kCell * c - 34, kCell * r - 34, 36, 36];
const kBottomLeftRing = ringAround(1, 10);

run(async () => {
  fs.mkdirSync(out, {recursive: true});
  const browser = await startBrowser(path.join(out, 'profile'));
  let game = await openGame(browser, url, out);
  try {
    // The title, then the main menu.
    const title = await game.waitFrame(f => !f.uniform(), 'the title picture');
    await game.shot('title');
    const menu = await game.waitFrame(f => !f.same(title) && game.idle, 'the main menu');
    await game.settle();
    await game.shot('main-menu');
    check(!(await game.frame()).same(title), 'the main menu replaces the title');

    // The download came compressed, and the page's sounds are the desktop's.
    const transfers = await game.page.evaluate(() => performance.getEntriesByType('resource')
        .filter(e => /vortle\.(wasm|data|js)$/.test(e.name))
        .map(e => [e.name.replace(/.*\//, ''), e.encodedBodySize, e.decodedBodySize]));
    check(transfers.length === 3 && transfers.every(([, sent, size]) => sent > 0 && sent < size),
          'the site is sent compressed: ' + JSON.stringify(transfers));
    if (webTurnTests) {
      const wavs = path.join(path.dirname(webTurnTests), 'resources');
      const lengths = await game.page.evaluate(async () => {
        const out = {};
        for (const name of FS.readdir('/resources').filter(f => f.endsWith('.opus'))) {
          const context = new OfflineAudioContext(1, 1, 48000);
          out[name] = (await context.decodeAudioData(FS.readFile('/resources/' + name).slice().buffer)).duration;
        }
        return out;
      });
      const sounds = fs.readdirSync(wavs).filter(f => f.endsWith('.wav'));
      const off = sounds.filter(f => !(Math.abs(lengths[f.replace(/wav$/, 'opus')] - wavSeconds(path.join(wavs, f))) < 0.005));
      check(sounds.length > 0 && off.length === 0 && Object.keys(lengths).length === sounds.length,
            `the page's ${Object.keys(lengths).length} sounds decode to the lengths of the desktop's ` +
            `${sounds.length} (${off.join(' ') || 'all'} ${off.length ? 'differ' : 'agree'})`);
    }

    // A Practice game: dealt, a group selected, then removed (from the main menu, which the
    // demo may have taken over meanwhile on a busy machine).
    await game.waitState(0);
    await game.click(...kPractice);
    const dealt = await game.settle();
    check(!dealt.same(menu), 'the Practice board is dealt');
    await game.shot('practice-dealt');
    const board = readBoard(dealt);
    check(board.kinds === 4, `four kinds of piece on the board (${board.kinds})`);
    const move = largestGroup(board);
    const panel0 = dealt.crop(378, 272, 232, 66);
    await game.click(...cellCentre(...move.cells[0]));
    const selected = await game.settle();
    const panel1 = selected.crop(378, 272, 232, 66);
    check(!panel1.same(panel0), 'selecting a group changes the panel');
    check(!selected.crop(...cellRect(...move.cells[0])).same(dealt.crop(...cellRect(...move.cells[0]))),
          'the selected piece is drawn lit');
    await game.shot('practice-selected');
    // The second click a few pixels away, so that it is no double click.
    const [x, y] = cellCentre(...move.cells[0]);
    await game.click(x + 6, y + 6);
    const removed = await game.settle();
    check(!removed.crop(378, 272, 232, 66).same(panel1), 'removing the group changes the panel');
    check(readBoard(removed, board.pieces).empty >= move.cells.length,
          `the ${move.cells.length} pieces of the group are gone`);
    await game.shot('practice-removed');

    // Played out, largest group first, to a top score (the list is empty: any score above 0):
    // a board dealt by its number, which that play clears in a known number of moves. A random
    // deal took from one game to several, each a few dozen moves.
    const moves = await playBoardOut(game, kQuickBoard.number);
    check(moves === kQuickBoard.moves,
          `board ${kQuickBoard.number} is cleared in ${kQuickBoard.moves} moves (${moves})`);
    const entry = await game.frame();
    check((await game.state()) === kScoreNameEntry, 'a top score asks for a name');
    await game.type('Zoe Web');
    await game.key('Enter');
    await game.settle();
    await game.waitFile('/data/vortle/qv_ts.vsc');
    await game.shot('top-score-entered');
    const over = await game.frame();
    check(!over.same(entry), 'the name entry ends');
    // Under the play-again prompt, where the board was: the best score found for the board (the
    // search ran between the moves) and the player's.
    check(!over.crop(2, 196, 340, 44).uniform(), 'the summary names the best score found');
    const bestFound = await game.readFile('/data/vortle/best_found.dat');
    check(bestFound.length > 0, 'the best scores found are stored');
    await game.key('Escape');
    await game.settle();

    // The top scores page, before and after a reload.
    await game.toMainMenu();
    await game.click(...kTopScores);
    const scoresBefore = await game.settle();
    await game.shot('top-scores');
    const stored = await game.readFile('/data/vortle/qv_ts.vsc');
    check(stored.length > 0, 'the top scores are stored');

    // An option changed: the sound toggle on the options page (Ctrl+S).
    await game.toMainMenu();
    await game.click(...kOptions);
    const optionsBefore = await game.settle();
    const settingsBefore = await game.readFile('/data/vortle/vortle.vsc');
    await game.key('s', {ctrl: true});
    const optionsAfter = await game.settle();
    check(!soundWords(optionsAfter).same(soundWords(optionsBefore)),
          'the sound option changes on the page');
    await game.shot('options-changed');
    // Leaving the page keeps the settings.
    await game.click(...kOptionsReturn);
    await game.settle();
    check((await game.readFile('/data/vortle/vortle.vsc')) !== settingsBefore,
          'the settings file is written on leaving the options page');
    await game.flushed();

    await game.reload();
    await game.waitFrame(f => !f.uniform(), 'the title after the reload');
    await game.waitFrame(f => game.idle && !f.same(title), 'the main menu after the reload');
    await game.settle();
    check((await game.readFile('/data/vortle/qv_ts.vsc')) === stored,
          'the top scores file survives the reload');
    check((await game.readFile('/data/vortle/best_found.dat')) === bestFound,
          'the best scores found survive the reload');
    await game.click(...kTopScores);
    const scoresAfter = await game.settle();
    check(scoresAfter.same(scoresBefore), 'the top scores page lists the same scores after the reload');
    await game.toMainMenu();
    await game.click(...kOptions);
    const optionsReloaded = await game.settle();
    await game.shot('options-reloaded');
    check(soundWords(optionsReloaded).same(soundWords(optionsAfter)),
          'the changed option is kept across the reload');

    // The options by keys, as a player without a mouse: Tab frames the first
    // value, the sound's ON, and Enter chooses it; leaving the page saves it
    // (the settings file's first number).
    const soundSaved = async () => (await game.readFile('/data/vortle/vortle.vsc')).split('\r\n')[0];
    check((await soundSaved()) === '0', 'the sound is saved off');
    await game.move(5, 340);  // lights nothing: Tab starts at the first value
    await game.settle();
    await game.key('Tab');
    await game.key('Enter');
    await game.settle();
    await game.shot('options-by-keys');
    await game.click(...kOptionsReturn);
    await game.settle();
    check((await soundSaved()) === '1', 'Tab and Enter switch the sound on again on the options page');

    // Message boxes answered: Ctrl+I shows the command line in one, then
    // the game file named in it in a second.
    await game.key('i', {ctrl: true});
    await game.waitDialog('#vortle-message');
    await game.page.screenshot({path: path.join(out, 'message-box.png')});
    check(await game.page.$eval('#vortle-message', d => d.textContent.includes('Vortle Command Line')),
          'the first message box shows the command line');
    await game.page.click('#vortle-message button');
    await game.page.waitForFunction(
        () => document.querySelector('#vortle-message[open]') &&
              document.querySelector('#vortle-message').textContent.includes('No Attachment!'));
    check(!(await game.page.evaluate(() => Module.vortleIdle())), 'the game waits while a message box is open');
    await game.page.keyboard.press('Enter');
    await game.page.waitForFunction(() => !document.querySelector('#vortle-message'));
    await game.settle();

    // Play by keys: Tab through the menu to Practice, Enter deals; an arrow
    // shows the cell frame, arrows move it, Enter lights a group and Enter
    // again removes it.
    await game.toMainMenu();
    await game.move(...kMenuBlank);  // no item lit by the pointer: Tab starts at the first
    await game.settle();
    for (let i = 0; i < kTabsToPractice; ++i) await game.key('Tab');
    await game.key('Enter');
    await game.waitState(kPracticeGame);
    const keysDealt = await game.settle();
    const keysBoard = readBoard(keysDealt);
    await game.key('ArrowUp');
    const framed = await game.settle();
    check(!framed.crop(...kBottomLeftRing).same(keysDealt.crop(...kBottomLeftRing)),
          'an arrow shows the frame around the bottom-left cell');
    const target = largestGroup(keysBoard).cells[0];
    for (let c = 1; c < target[0]; ++c) await game.key('ArrowRight');
    for (let r = 10; r > target[1]; --r) await game.key('ArrowUp');
    const moved = await game.settle();
    // The frame stands at the target, which had none at the deal; a target away from the
    // bottom-left cell had none after the first arrow either (one at that cell needs no move).
    const atTarget = f => f.crop(...ringAround(...target));
    check(!atTarget(moved).same(atTarget(keysDealt)) &&
              (String(target) === '1,10' || !atTarget(moved).same(atTarget(framed))),
          `the arrows move the frame to column ${target[0]}, row ${target[1]}`);
    await game.key('Enter');
    const keysLit = await game.settle();
    check(!keysLit.crop(378, 272, 232, 66).same(moved.crop(378, 272, 232, 66)),
          'Enter lights the group (the panel changes)');
    await game.key('Enter');
    const keysRemoved = await game.settle();
    check(readBoard(keysRemoved, keysBoard.pieces).empty >= largestGroup(keysBoard).cells.length,
          'Enter again removes the group');
    await game.shot('keys-removed');

    // The search of the board runs while the page waits for the player: Ctrl+I names its best
    // game so far once it has one (its first comes within a slice of the page's idle time).
    let found = '';
    for (let tries = 0; tries < 20 && !/so far: [\d,]+$/.test(found); ++tries) {
      await game.key('i', {ctrl: true});
      await game.waitDialog('#vortle-message');
      found = await game.page.$eval('#vortle-message p', p => p.textContent.trim());
      await game.page.keyboard.press('Enter');
      await game.page.waitForFunction(() => !document.querySelector('#vortle-message'));
      await game.settle();
    }
    check(/\nBest found so far: [\d,]+$/.test(found),
          `Ctrl+I names the best score found so far (${JSON.stringify(found.slice(-40))})`);

    check(game.errors.length === 0, 'no error on the console: ' + game.errors.join(' | '));
    console.log('PASS');
  } finally {
    await browser.close();
  }
});

// The words "ON" and "OFF" of the sound row, lit by the option's state (the
// pieces beside them rest on different frames after a switch).
function soundWords(frame) {
  const on = frame.crop(349, 78, 18, 25), off = frame.crop(463, 78, 25, 25);
  return {same: other => on.same(other.on) && off.same(other.off), on, off};
}
