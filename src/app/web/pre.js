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
// Each file and folder of the data folder by path, with what tells one version of it from the
// next: a file's node (a save puts a new one in its place) and its time.
Module.vortleDataFiles = function() {
  var files = {}, folders = ['/data'];
  while (folders.length) {
    var folder = folders.pop();
    FS.readdir(folder).forEach(function(name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name, stat = FS.stat(path);
      if (FS.isDir(stat.mode)) {
        files[path] = 'folder';
        folders.push(path);
      } else if (FS.isFile(stat.mode)) {
        files[path] = FS.lookupPath(path).node.id + ' ' + stat.mtime.getTime() + ' ' + stat.size;
      }
    });
  }
  return files;
};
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
    // The data folder as loaded: what the page stores later is what it changed since
    // (web_platform.js), and what other pages of the site store it takes in when told.
    Module.vortleStored = Module.vortleDataFiles();
    if (typeof BroadcastChannel !== 'undefined') {
      Module.vortleChannel = new BroadcastChannel('vortle-data');
      Module.vortleChannel.onmessage = function(e) {
        if (Module.vortleTakeStored && Array.isArray(e.data)) Module.vortleTakeStored(e.data);
      };
    }
    if (Module.vortleTurn && Module.vortleTurn[0] !== '/') {
      try { FS.chdir('/data/inbox'); } catch (e) {}
    }
    removeRunDependency('vortle-data');
  });
});
