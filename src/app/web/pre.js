// Runs before main(): the data folder (top scores, settings, the e-mail game
// file) lives in the browser's IndexedDB, mounted at /data and loaded before
// the game starts; the game finds it as its XDG data folder.
Module.preRun = Module.preRun || [];
// A turn file the player opened: the page's openTurn put it in /data/inbox
// under the player's own name for it, remembered that name in the page's
// history entry and loaded the page again as ?open=turn. The game starts with
// that name, in that folder, as the desktop game starts with the path of an
// attachment, and its messages name the file as the player knows it.
// ?open=turn leaves the address at once, so that a reload after a file the
// game refused does not open it again; the game puts it back once it has
// opened the turn (WebMain.cpp), so that a reload in the middle of the turn
// opens it again, and the hand-over of the turn takes it away (web_page.js).
(function() {
  var open = /[?&]open=turn(&|$)/;
  if (!open.test(location.search)) return;
  var state = history.state || {};
  var turn = typeof state.vortleTurn === 'string' && state.vortleTurn ? state.vortleTurn : 'turn.vtl';
  var search = location.search.replace(open, '$1').replace(/[?&]$/, '');
  history.replaceState(null, '', location.pathname + search + location.hash);
  Module.arguments = [turn];
  Module.vortleTurn = turn;
})();
Module.preRun.push(function() {
  ENV.HOME = '/home/player';
  ENV.XDG_DATA_HOME = '/data';
  ENV.XDG_CONFIG_HOME = '/home/player/.config';
  FS.mkdirTree('/home/player');
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vortle-data');
  FS.syncfs(true, function(err) {
    if (err) console.warn('vortle: the saved data could not be read: ' + err);
    if (Module.vortleTurn && Module.vortleTurn[0] !== '/') {
      try { FS.chdir('/data/inbox'); } catch (e) {}
    }
    removeRunDependency('vortle-data');
  });
});
