// The page's side of e-mail play (emcc --js-library): a page cannot send
// mail, so the player does. web_offer_mail suspends the wasm (Asyncify)
// until the player closes the hand-over dialog.
mergeInto(LibraryManager.library, {
  web_offer_mail: function(to, bcc, subject, body, attachment, size, name) {
    to = UTF8ToString(to); bcc = UTF8ToString(bcc);
    subject = UTF8ToString(subject); body = UTF8ToString(body); name = UTF8ToString(name);
    var bytes = HEAPU8.slice(attachment, attachment + size);
    return Asyncify.handleSleep(function(wakeUp) {
      var q = '?subject=' + encodeURIComponent(subject) + '&body=' + encodeURIComponent(body);
      if (bcc) q += '&bcc=' + encodeURIComponent(bcc);
      var mailto = 'mailto:' + to.split(',').map(encodeURIComponent).join(',') + q;
      Module.lastMail = {to: to, bcc: bcc, subject: subject, body: body, name: name, mailto: mailto};
      var download = function() {
        if (!name) return;
        var url = URL.createObjectURL(new Blob([bytes], {type: 'application/x-vortle-email'}));
        var a = document.createElement('a');
        a.href = url; a.download = name;
        document.body.appendChild(a); a.click(); a.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
      };
      var d = document.createElement('dialog');
      d.id = 'vortle-mail';
      d.className = 'vortle-dialog';
      d.innerHTML = '<div class="caption">Send this mail</div>' +
          '<p>To: <span class="to"></span><br>Subject: <span class="subject"></span></p>' +
          '<p class="attach"></p>' +
          '<div class="buttons"><a class="button mailto">Open my mail program</a>' +
          '<button class="download">Save the file again</button>' +
          '<button class="copy">Copy</button>' +
          '<button class="done">Done</button></div>';
      d.querySelector('.to').textContent = to;
      d.querySelector('.subject').textContent = subject;
      d.querySelector('.attach').textContent = name ?
          'Your browser saves ' + name + ': attach it to the mail. "Copy" puts the file\'s text on ' +
          'the clipboard, to paste into a webmail message instead.' : '';
      if (!name) {
        d.querySelector('.download').remove();
        d.querySelector('.copy').remove();
      }
      d.querySelector('.mailto').href = mailto;
      d.querySelector('.download') && (d.querySelector('.download').onclick = download);
      d.querySelector('.copy') && (d.querySelector('.copy').onclick = function() {
        // The file's text without the NUL byte that closes it on disk.
        var text = new TextDecoder('latin1').decode(bytes).replace(/\0+$/, '');
        var done = function() { Module.copied = text; };
        if (navigator.clipboard && navigator.clipboard.writeText)
          navigator.clipboard.writeText(text).then(done, done);
        else done();
      });
      var finish = function() { if (d.open) d.close(); d.remove(); wakeUp(0); };
      d.querySelector('.done').onclick = finish;
      d.addEventListener('cancel', function(e) { e.preventDefault(); finish(); });
      document.body.appendChild(d);
      d.showModal();
      download();
      // The turn the page was opened with has left it: a reload no longer opens it (pre.js).
      if (name && /[?&]open=turn(&|$)/.test(location.search)) {
        var search = location.search.replace(/([?&])open=turn(&|$)/, '$1').replace(/[?&]$/, '');
        history.replaceState(null, '', location.pathname + search + location.hash);
      }
    });
  },
});
