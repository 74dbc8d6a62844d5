// Runs before main(): the data folder (top scores, settings, the e-mail game
// file) lives in the browser's IndexedDB, mounted at /data and loaded before
// the game starts; the game finds it as its XDG data folder.
Module.preRun = Module.preRun || [];
// A turn file the player opened (web_page's openTurn put it in the data
// folder): the game starts with its path, as the desktop game does with the
// path of an attachment.
if (/[?&]open=turn(&|$)/.test(location.search)) Module.arguments = ['/data/inbox/turn.vtl'];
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
    removeRunDependency('vortle-data');
  });
});
