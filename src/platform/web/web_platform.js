// The page's side of WebPlatform (emcc --js-library). web_wait,
// web_message_box, web_chat_dialog and web_play_sound suspend the wasm
// (Asyncify) and are listed in ASYNCIFY_IMPORTS.
mergeInto(LibraryManager.library, {
  // The page shows its own boxes as the game's.
  $WEB__deps: ['$IDBFS', '$MEMFS', '$PATH'],
  $WEB__postset: 'Module.vortleDialog = WEB.dialog; Module.vortleTakeStored = WEB.takeStored;',
  $WEB: {
    waker: null, ctx: null, image: null, audio: null, sounds: {}, playing: null,
    cursors: {}, cursorShown: {path: ''}, field: null, fieldText: '', typing: false,
    composing: false, pending: 0, updating: null, wakePending: false,
    canvas: function() { return document.getElementById('canvas'); },
    // The canvas's magnification on the page (the page's fit() sets it).
    scale: function() { return Module.canvasScale || 1; },
    // A message box of the game's or of the page's own: OK, or Yes and No;
    // done(1) for OK or Yes, done(0) for No (and Escape). The rest of the page
    // is inert meanwhile, and its keys are the box's.
    dialog: function(text, caption, yesNo, done) {
      var d = document.createElement('dialog');
      d.id = 'vortle-message';
      d.className = 'vortle-dialog';
      d.innerHTML = '<div class="caption"></div><p></p><div class="buttons">' +
          (yesNo ? '<button value="1">Yes</button><button value="0">No</button>'
                 : '<button value="1">OK</button>') + '</div>';
      d.querySelector('.caption').textContent = caption;
      d.querySelector('p').textContent = text;
      document.body.appendChild(d);
      var closed = false;
      var close = function(answer) {
        if (closed) return;
        closed = true;
        if (d.open) d.close();
        d.remove();
        WEB.focusGame();
        done(answer);
      };
      d.querySelectorAll('button').forEach(function(b) {
        b.onclick = function() { close(+b.value); };
      });
      // Escape answers No (or OK).
      d.addEventListener('cancel', function(e) { e.preventDefault(); close(yesNo ? 0 : 1); });
      d.showModal();
      d.querySelector('button').focus();  // Enter answers Yes (or OK)
    },
    // The data folder's database, or null without one.
    database: function(then) {
      if (typeof IDBFS === 'undefined') { then(null); return; }
      IDBFS.getDB('/data', function(err, db) { then(err ? null : db); });
    },
    // What changed in the data folder since this page last loaded or stored it.
    changes: function() {
      var now = Module.vortleDataFiles(), known = Module.vortleStored || {};
      return {now: now,
              put: Object.keys(now).filter(function(p) { return now[p] !== known[p]; }).sort(),
              gone: Object.keys(known).filter(function(p) { return !(p in now); }).sort().reverse()};
    },
    // Stores what changed: in the update's transaction when one is given and
    // still open, else in a transaction of its own.
    store: function(update) {
      var change = WEB.changes();
      if (!change.put.length && !change.gone.length) return;
      ++WEB.pending;
      var finish = function(ok) {
        --WEB.pending;
        if (!ok) {
          console.warn('vortle: the data could not be saved in the browser');
          return;
        }
        var known = Module.vortleStored;
        change.put.forEach(function(p) { known[p] = change.now[p]; });
        change.gone.forEach(function(p) { delete known[p]; });
        if (Module.vortleChannel) Module.vortleChannel.postMessage(change.put.concat(change.gone));
      };
      var write = function(store) {
        change.put.forEach(function(p) {
          var node = FS.lookupPath(p).node, stat = FS.stat(p);
          var entry = {timestamp: stat.mtime, mode: stat.mode};
          if (FS.isFile(stat.mode)) entry.contents = MEMFS.getFileDataAsTypedArray(node);
          store.put(entry, p);
        });
        change.gone.forEach(function(p) { store.delete(p); });
      };
      var own = function() {
        WEB.database(function(db) {
          if (!db) { finish(false); return; }
          var tx = db.transaction(['FILE_DATA'], 'readwrite');
          tx.oncomplete = function() { finish(true); };
          tx.onabort = function() { finish(false); };
          write(tx.objectStore('FILE_DATA'));
        });
      };
      if (!update) { own(); return; }
      try {
        write(update.store);
      } catch (e) {
        own();  // the update's transaction has ended (the change waited): a new one
        return;
      }
      update.tx.oncomplete = function() { finish(true); };
      update.tx.onabort = function() { finish(false); };
    },
    // A file as the browser's storage holds it (an entry of IDBFS, or none)
    // into memory, unless this page has it so already.
    takeEntry: function(path, entry) {
      var known = Module.vortleStored;
      try {
        if (entry && FS.isFile(entry.mode)) {
          var here = FS.analyzePath(path);
          if (here.exists && FS.stat(path).mtime.getTime() === entry.timestamp.getTime() &&
              Module.vortleDataFiles()[path] === known[path]) return;
          FS.mkdirTree(PATH.dirname(path));
          FS.writeFile(path, entry.contents, {canOwn: true});
          FS.utime(path, entry.timestamp, entry.timestamp);
          known[path] = Module.vortleDataFiles()[path];
        } else if (!entry && known[path] && FS.analyzePath(path).exists) {
          // Another page removed it (a folder, once it is empty).
          if (FS.isDir(FS.stat(path).mode)) {
            if (FS.readdir(path).length === 2) FS.rmdir(path);
          } else {
            FS.unlink(path);
          }
          delete known[path];
        }
      } catch (e) {
        console.warn('vortle: ' + path + ' could not be read from the browser: ' + e);
      }
    },
    // Another page of the site stored these files: they come into memory, and
    // the game reads the ones it shows again.
    takeStored: function(paths) {
      WEB.database(function(db) {
        if (!db) return;
        var tx = db.transaction(['FILE_DATA'], 'readonly'), store = tx.objectStore('FILE_DATA');
        var entries = {};
        paths.forEach(function(p) {
          var request = store.get(p);
          request.onsuccess = function() { entries[p] = request.result; };
        });
        tx.oncomplete = function() {
          paths.forEach(function(p) { WEB.takeEntry(p, entries[p]); });
          if (Module._vortle_stored_files_changed) Module._vortle_stored_files_changed();
        };
      });
    },
    // Keys go to the game's text field while it takes text, else to the canvas.
    focusGame: function() {
      var target = WEB.typing && WEB.field ? WEB.field : WEB.canvas();
      if (document.activeElement !== target) target.focus({preventScroll: true});
    },
    // The cursor web_set_cursor asked for, at the canvas's magnification.
    showCursor: function() {
      var want = WEB.cursorShown, canvas = WEB.canvas();
      if (!want.path) { canvas.style.cursor = 'default'; return; }
      var k = WEB.scale();
      var key = want.id + '@' + k;
      if (WEB.cursors[key]) { canvas.style.cursor = WEB.cursors[key]; return; }
      var url;
      try { url = URL.createObjectURL(new Blob([FS.readFile(want.path)], {type: 'image/png'})); }
      catch (e) { canvas.style.cursor = 'default'; return; }
      var img = new Image();
      img.onload = function() {
        var c = document.createElement('canvas');
        c.width = Math.max(1, Math.round(img.width * k));
        c.height = Math.max(1, Math.round(img.height * k));
        var g = c.getContext('2d');
        g.imageSmoothingEnabled = k < 1;  // whole magnifications keep the pixels sharp
        g.drawImage(img, 0, 0, c.width, c.height);
        URL.revokeObjectURL(url);
        WEB.cursors[key] = 'url(' + c.toDataURL() + ') ' + Math.round(want.hotX * k) + ' ' +
                           Math.round(want.hotY * k) + ', default';
        if (WEB.cursorShown === want && WEB.scale() === k) canvas.style.cursor = WEB.cursors[key];
      };
      img.src = url;
    },
  },

  web_present__deps: ['$WEB'],
  web_present: function(rgba, w, h, border) {
    if (!WEB.ctx) {
      var c = WEB.canvas();
      WEB.ctx = c.getContext('2d');
      WEB.image = WEB.ctx.createImageData(w, h);
      WEB.ctx.fillStyle = '#808080';  // the one-pixel window frame
      WEB.ctx.fillRect(0, 0, c.width, c.height);
    }
    WEB.image.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
    WEB.ctx.putImageData(WEB.image, border, border);
    Module.presents = (Module.presents || 0) + 1;
    if (Module.presentTimes) Module.presentTimes.push(performance.now());  // for bench/web
    if (!Module.firstPresentMs) Module.firstPresentMs = performance.now();
  },

  // Suspends until ms have passed (ms < 0: no limit) or, with wakeOnInput,
  // until an event was queued.
  web_wait__deps: ['$WEB'],
  web_wait: function(ms, wakeOnInput) {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false, timer = 0;
      var finish = function() {
        if (done) return;
        done = true;
        if (timer) clearTimeout(timer);
        if (WEB.waker === finish) { WEB.waker = null; WEB.wakePending = false; }
        wakeUp(0);
      };
      if (!Module.vortleIdle) {
        // For the page's tests: the loop waits for input with none queued;
        // every write has reached the browser's storage.
        Module.vortleIdle = function() { return WEB.waker !== null && !WEB.wakePending; };
        Module.vortleFlushed = function() { return WEB.pending === 0; };
      }
      if (ms >= 0) timer = setTimeout(finish, ms);
      if (wakeOnInput) WEB.waker = finish;
    });
  },
  // Called from inside the wasm (an event callback): the loop resumes only
  // after the callback has returned.
  web_wake__deps: ['$WEB'],
  web_wake: function() {
    var w = WEB.waker;
    if (w && !WEB.wakePending) {
      WEB.wakePending = true;
      Promise.resolve().then(w);
    }
  },

  web_message_box__deps: ['$WEB'],
  web_message_box: function(text, caption, yesNo) {
    text = UTF8ToString(text); caption = UTF8ToString(caption);
    return Asyncify.handleSleep(function(wakeUp) { WEB.dialog(text, caption, yesNo, wakeUp); });
  },

  web_chat_dialog__deps: ['$WEB', '$stringToNewUTF8'],
  web_chat_dialog: function(caption, prompt, initial, cancelLabel) {
    caption = UTF8ToString(caption); prompt = UTF8ToString(prompt); initial = UTF8ToString(initial);
    cancelLabel = UTF8ToString(cancelLabel);
    return Asyncify.handleSleep(function(wakeUp) {
      var d = document.createElement('dialog');
      d.id = 'vortle-chat';
      d.className = 'vortle-dialog';
      d.innerHTML = '<form method="dialog"><div class="caption"></div><p></p><input size="40">' +
                    '<div class="buttons"><button value="ok">OK</button>' +
                    '<button value="cancel" type="button">Cancel</button></div></form>';
      d.querySelector('.caption').textContent = caption;
      d.querySelector('p').textContent = prompt;
      d.querySelector('button[value=cancel]').textContent = cancelLabel;
      var input = d.querySelector('input');
      input.value = initial;
      var ok = false;
      d.querySelector('form').addEventListener('submit', function() { ok = true; });
      d.querySelector('button[value=cancel]').onclick = function() { d.close(); };
      document.body.appendChild(d);
      d.addEventListener('close', function() {
        var text = input.value;
        d.remove();
        WEB.focusGame();
        wakeUp(ok ? stringToNewUTF8(text) : 0);
      });
      d.showModal();
      input.focus();
      input.select();
    });
  },

  // One sound at a time: a new one replaces the one playing. With wait the
  // wasm resumes at its end (or, where the browser keeps the page silent,
  // after its length).
  web_play_sound__deps: ['$WEB'],
  web_play_sound: function(path, wait) {
    path = UTF8ToString(path);
    var data;
    try { data = FS.readFile(path); } catch (e) { return; }  // a missing file stays silent
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    // Until the player has clicked or typed, a browser keeps a page silent.
    if (!WEB.audio && navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    if (!WEB.audio) WEB.audio = new Context();
    if (WEB.audio.state === 'suspended') WEB.audio.resume().catch(function() {});
    if (WEB.playing) {
      try { WEB.playing.stop(); } catch (e) {}
      WEB.playing = null;
    }
    var start = function(done) {
      var go = function(buffer) {
        WEB.sounds[path] = buffer;
        var src = WEB.audio.createBufferSource();
        src.buffer = buffer;
        src.connect(WEB.audio.destination);
        var finished = false, backstop = 0;
        var end = function() {
          if (finished) return;
          finished = true;
          clearTimeout(backstop);
          if (WEB.playing === src) WEB.playing = null;
          done();
        };
        src.onended = end;
        // A suspended context never ends a sound: its length bounds the wait.
        backstop = setTimeout(end, buffer.duration * 1000 + 250);
        WEB.playing = src;
        src.start();
      };
      if (WEB.sounds[path]) go(WEB.sounds[path]);
      else WEB.audio.decodeAudioData(data.slice().buffer).then(go, function() { done(); });
    };
    if (!wait) { start(function() {}); return; }
    return Asyncify.handleSleep(function(wakeUp) { start(function() { wakeUp(0); }); });
  },

  // The game's colour cursors are its cursor pictures, magnified as the
  // canvas is (again whenever the page changes the canvas's size); the arrow
  // is the browser's own.
  web_set_cursor__deps: ['$WEB'],
  web_set_cursor: function(id, path, hotX, hotY) {
    WEB.cursorShown = {id: id, path: UTF8ToString(path), hotX: hotX, hotY: hotY};
    Module.onCanvasScale = WEB.showCursor;
    WEB.showCursor();
  },

  web_offer_file: function(path, name) {
    var bytes;
    try { bytes = FS.readFile(UTF8ToString(path)); } catch (e) { return; }
    var url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    var a = document.createElement('a');
    a.href = url; a.download = UTF8ToString(name);
    document.body.appendChild(a); a.click(); a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
  },

  // Whether a box or dialog is open (the page's own ones too): the keys and
  // the mouse are its, not the game's.
  web_dialog_open: function() { return document.querySelector('dialog[open]') ? 1 : 0; },

  web_focus_game__deps: ['$WEB'],
  web_focus_game: function() { WEB.focusGame(); },

  // The page's text field (#entry) while the game takes text: what an
  // on-screen keyboard, a paste or a phone's word completion does to it
  // reaches the game as typed characters and Backspaces; keys of a keyboard
  // go to the game as before (it keeps them from the field), and the field
  // then shows the game's text.
  web_text_entry__deps: ['$WEB', 'web_typed'],
  web_text_entry: function(open, text) {
    text = UTF8ToString(text);
    var field = document.getElementById('entry');
    if (!field) return;
    if (!WEB.field) {
      WEB.field = field;
      var typed = function() {
        if (WEB.composing) return;  // a word being composed comes whole
        var was = Array.from(WEB.fieldText), now = Array.from(field.value), same = 0;
        while (same < was.length && same < now.length && was[same] === now[same]) ++same;
        for (var i = same; i < was.length; ++i) _web_typed(8);
        for (var i = same; i < now.length; ++i) _web_typed(now[i].codePointAt(0));
        WEB.fieldText = field.value;
      };
      field.addEventListener('input', typed);
      field.addEventListener('compositionstart', function() { WEB.composing = true; });
      field.addEventListener('compositionend', function() { WEB.composing = false; typed(); });
    }
    WEB.typing = !!open;
    if (Module.onTextEntry) Module.onTextEntry(WEB.typing);  // the page shows or hides it
    if (!open) {
      if (document.activeElement === field) WEB.canvas().focus({preventScroll: true});
      return;
    }
    if (!WEB.composing && field.value !== text) field.value = text;
    WEB.fieldText = field.value;
    if (!document.querySelector('dialog[open]')) WEB.focusGame();
  },

  // The game has ended: its last picture stays, dimmed and with nothing
  // that answers, so that it does not look like a live menu.
  web_window_closed__deps: ['$WEB'],
  web_window_closed: function() {
    var c = WEB.canvas();
    c.style.cursor = 'default';
    if (WEB.ctx) {
      WEB.ctx.fillStyle = 'rgba(0, 0, 0, 0.7)';
      WEB.ctx.fillRect(0, 0, c.width, c.height);
    }
    if (Module.onWindowClosed) Module.onWindowClosed();
  },

  // The data folder in the browser's storage (IDBFS's database of /data),
  // which every page of the site shares. A page stores what it changed
  // itself (Module.vortleDataFiles tells a changed file by its node and time;
  // Module.vortleStored holds each file as this page last loaded or stored
  // it, see pre.js), never its old copies of what others changed; each store
  // is one IndexedDB transaction, so a file there is always a whole old or a
  // whole new one. Once it is in, the other pages are told (BroadcastChannel
  // 'vortle-data') and take the stored files into their memory.
  web_flush_data__deps: ['$WEB'],
  web_flush_data: function() { WEB.store(null); },

  // A locked read-modify-write of one file (System::UpdateFileAtomically):
  // web_update_begin opens a readwrite transaction, which IndexedDB runs
  // after every earlier one of any page of the site and before every later
  // one, reads the stored file into memory and resumes the wasm inside that
  // transaction's callback; the game reads the file, changes it and saves it,
  // and web_update_end stores it (and whatever else changed) in the same
  // transaction. Returns 0, the update then in memory alone, without the
  // browser's storage.
  web_update_begin__deps: ['$WEB'],
  web_update_begin: function(path) {
    path = UTF8ToString(path);
    return Asyncify.handleSleep(function(wakeUp) {
      WEB.database(function(db) {
        if (!db) { wakeUp(0); return; }
        var tx;
        try { tx = db.transaction(['FILE_DATA'], 'readwrite'); } catch (e) { wakeUp(0); return; }
        var store = tx.objectStore('FILE_DATA');
        var request = store.get(path);
        request.onsuccess = function() {
          WEB.takeEntry(path, request.result);
          WEB.updating = {tx: tx, store: store};
          wakeUp(1);
          // Here the game has changed the file and called web_update_end.
        };
        request.onerror = function(e) { e.preventDefault(); wakeUp(0); };
      });
    });
  },
  web_update_end__deps: ['$WEB'],
  web_update_end: function() {
    var update = WEB.updating;
    WEB.updating = null;
    WEB.store(update);
  },
});
