// Writes and commands applied to the live page from the top-level document, in the application's
// isolated world. Called as (op, args); C++ appends the call.
(function (op, args) {
    // The window, document and snapshot elements at a frame path, or null when that document
    // is gone since the snapshot (a write to a page that moved on must not land on another one).
    function docAt(frames, id) {
        var w = window;
        try {
            for (var i = 0; i < frames.length; i++)
                w = w.frames[frames[i]];
            var snaps = w && w.document.__zidSnaps;
            if (!snaps || !snaps[id])
                return null;
            return {w: w, d: w.document, elements: snaps[id]};
        } catch (e) {
            return null;
        }
    }
    // The element as the snapshot saw it; null when the page has removed it since.
    function element(a) {
        var at = docAt(a.frames, a.id);
        if (!at)
            return null;
        var e = at.elements[a.index];
        return e && e.isConnected && e.ownerDocument === at.d ? {w: at.w, e: e} : null;
    }
    function setValue(e, v) {
        var proto = e.tagName === 'TEXTAREA' ? HTMLTextAreaElement.prototype
                  : e.tagName === 'SELECT' ? HTMLSelectElement.prototype
                  : HTMLInputElement.prototype;
        Object.getOwnPropertyDescriptor(proto, 'value').set.call(e, v);
    }
    function changed(e) {
        e.dispatchEvent(new Event('input', {bubbles: true}));
        e.dispatchEvent(new Event('change', {bubbles: true}));
    }
    // Readable documents: the top one and every frame it may read.
    function eachDoc(w, f) {
        var d;
        try { d = w.document; } catch (e) { return; }
        f(w, d);
        for (var i = 0; i < w.frames.length; i++)
            eachDoc(w.frames[i], f);
    }
    function isFrameset(w) {
        try {
            return !!(w.document.body && w.document.body.tagName === 'FRAMESET' && w.frames.length);
        } catch (e) {
            return false;  // another origin: taken as it is
        }
    }
    // The engine selects and copies in the focused frame: in a frameset that is its main frame
    // (MAINFRAME, else the first frame), followed down through nested framesets. Answers true
    // when that frame is known to hold no text (one of another origin may hold some).
    function focusMain(w) {
        if (!isFrameset(w)) {
            w.focus();
            try {
                var body = w.document.body;
                return !body || !/\S/.test(body.innerText || '');
            } catch (e) {
                return false;
            }
        }
        var target = w.frames[0];
        var els = w.document.querySelectorAll('frame, iframe');
        for (var i = 0; i < els.length; i++)
            if ((els[i].getAttribute('name') || '').toUpperCase() === 'MAINFRAME') {
                target = els[i].contentWindow;
                break;
            }
        return focusMain(target);
    }
    var t;
    switch (op) {
    case 'setValue':
    case 'setRangeText':
        t = element(args);
        if (!t)
            return false;
        if (op === 'setRangeText') {
            try {
                t.e.setRangeText(args.text, 0, t.e.value.length, 'end');
            } catch (err) {
                setValue(t.e, args.text);  // types without a text selection
            }
        } else {
            setValue(t.e, args.text);
        }
        changed(t.e);
        return true;
    case 'focus':
        t = element(args);
        if (!t)
            return false;
        if (t.w !== window)
            t.w.focus();
        t.e.focus();
        return true;
    case 'submit':
        t = element(args);
        if (!t)
            return false;
        if (typeof t.e.requestSubmit === 'function')
            t.e.requestSubmit();
        else
            t.e.submit();
        return true;
    case 'focusMain':
        return focusMain(window);
    case 'clearSelection':
        eachDoc(window, function (w) { w.getSelection().removeAllRanges(); });
        return true;
    }
    return false;
})
