// Snapshot of the top-level document and every frame it may read, as one JSON string. Called as
// (options): {top: true} reads only the top-level document's address and kind; {all: true} reads
// every document afresh; {} reads afresh only the documents that may have changed since they were
// last read, and sends each other one as a reference to that reading with its form controls'
// current values (a script may set a value without changing the document); {self: true} reads
// only the calling frame's own document, when it may have changed, as {i: reading id, h: is HTML,
// r: root element}, and answers '' otherwise.
// Elements are numbered in document order. Each document keeps the elements of its last readings
// under the reading's id, so that a write finds the very element it was meant for even when the
// page's scripts have added or removed elements since. A password field's value is never taken.
(function (options) {
    var kKept = 32;
    function isHtml(d) {
        return Object.prototype.toString.call(d) === '[object HTMLDocument]';
    }
    // The address the engine loaded the document from; the page's history calls do not move it.
    function loadedAddress(win, d) {
        var entries = win.performance.getEntriesByType('navigation');
        if (entries.length > 0 && entries[0].name)
            return entries[0].name;
        return d.URL;  // a document the engine did not fetch (about:blank)
    }
    if (options.top)
        return JSON.stringify({u: loadedAddress(window, document), h: isHtml(document)});
    function snapshotId(d, elements) {
        if (!d.__zidId) {
            d.__zidId = Math.random().toString(36).slice(2) + Date.now().toString(36);
            d.__zidSeq = 0;
            d.__zidSnaps = {};
        }
        var id = d.__zidId + '.' + (++d.__zidSeq);
        d.__zidSnaps[id] = elements;
        delete d.__zidSnaps[d.__zidId + '.' + (d.__zidSeq - kKept)];
        return id;
    }
    // The document's style sheets as they stand: a script may change their rules, media or
    // state without touching the tree. A sheet of another origin cannot be changed by a script.
    function sheetsText(d) {
        var parts = [];
        function add(sheet) {
            parts.push(sheet.disabled ? '-' : '+', sheet.media ? sheet.media.mediaText : '');
            var rules;
            try {
                rules = sheet.cssRules;
            } catch (err) {
                return;
            }
            for (var i = 0; i < rules.length; i++) {
                parts.push(rules[i].cssText);
                if (rules[i].styleSheet)
                    add(rules[i].styleSheet);  // an imported sheet
            }
        }
        var i;
        for (i = 0; i < d.styleSheets.length; i++)
            add(d.styleSheets[i]);
        var adopted = d.adoptedStyleSheets || [];
        for (i = 0; i < adopted.length; i++)
            add(adopted[i]);
        return parts.join('\n');
    }
    // A document's mark moves with every change of its tree, attributes or text, with the user's
    // input (a value may change how it shows), and when a style sheet or a transition may have
    // changed its layout; its window's size and its style sheets are compared.
    function watch(win, d) {
        var w = d.__zidWatch;
        if (w)
            return w;
        w = d.__zidWatch = {mark: 0, last: null};
        function moved() {
            w.mark++;
        }
        w.observer = new MutationObserver(moved);
        w.observer.observe(d, {subtree: true, childList: true, attributes: true,
                               characterData: true});
        d.addEventListener('load', function (ev) {
            if (ev.target && ev.target.tagName && ev.target.tagName.toUpperCase() === 'LINK')
                moved();
        }, true);
        d.addEventListener('input', moved, true);
        d.addEventListener('change', moved, true);
        d.addEventListener('transitionend', moved, true);
        d.addEventListener('animationend', moved, true);
        return w;
    }
    function unchanged(win, d, w) {
        if (options.all || !w.last)
            return false;
        if (w.observer.takeRecords().length)
            w.mark++;
        return w.last.mark === w.mark && w.last.width === win.innerWidth
            && w.last.height === win.innerHeight && w.last.sheets === sheetsText(d);
    }
    function controlValue(e) {
        return e.tagName.toUpperCase() === 'INPUT' && e.type === 'password' ? '' : e.value;
    }
    function read(win, d, w) {
        var count = 0;
        var elements = [];
        var controls = [];
        var frameEls = [];
        function el(e) {
            var index = count++;
            elements[index] = e;
            var tag = e.tagName;
            var kind = tag.toUpperCase();  // XHTML names elements in lower case
            var cs = win.getComputedStyle(e);
            var isPassword = kind === 'INPUT' && e.type === 'password';
            var attrs = [];
            for (var i = 0; i < e.attributes.length; i++) {
                var a = e.attributes[i];
                if (isPassword && a.name === 'value')
                    continue;
                attrs.push(a.name, a.value);
            }
            var value = null;
            if (kind === 'INPUT' || kind === 'TEXTAREA' || kind === 'SELECT') {
                value = isPassword ? '' : e.value;
                controls.push(e);
            }
            if (kind === 'FRAME' || kind === 'IFRAME')
                frameEls.push([e, index]);
            var kids = [];
            for (var n = e.firstChild; n; n = n.nextSibling) {
                if (n.nodeType === 1)
                    kids.push(el(n));
                else if (n.nodeType === 3 || n.nodeType === 4)
                    kids.push(n.data);
            }
            return [tag, attrs, cs.display, cs.whiteSpace, cs.visibility === 'visible' ? 1 : 0,
                    value, kids];
        }
        var root = d.documentElement ? el(d.documentElement) : null;
        w.observer.takeRecords();
        w.last = {id: snapshotId(d, elements), mark: w.mark, width: win.innerWidth,
                  height: win.innerHeight, sheets: sheetsText(d), controls: controls,
                  frameEls: frameEls};
        return root;
    }
    if (options.self) {
        var own = watch(window, document);
        if (unchanged(window, document, own))
            return '';
        var r = read(window, document, own);
        return JSON.stringify({i: own.last.id, h: isHtml(document), r: r});
    }
    function snapDoc(win, d) {
        var w = watch(win, d);
        var out = {u: loadedAddress(win, d), h: isHtml(d), f: []};
        if (unchanged(win, d, w)) {
            out.k = 1;
            out.v = w.last.controls.map(controlValue);
        } else {
            out.r = read(win, d, w);
        }
        out.i = w.last.id;
        var frameEls = w.last.frameEls;
        for (var k = 0; k < win.frames.length; k++) {
            var fw = win.frames[k];
            var rec = {e: -1, n: '', s: ''};
            for (var j = 0; j < frameEls.length; j++)
                if (frameEls[j][0].contentWindow === fw) {
                    rec.e = frameEls[j][1];
                    rec.n = frameEls[j][0].getAttribute('name') || '';
                    rec.s = frameEls[j][0].getAttribute('src') || '';
                    break;
                }
            var fd = null;
            try {
                fd = fw.document;
                rec.n = fw.name;
            } catch (err) {
                rec.x = 1;  // another origin: access is refused
            }
            if (fd)
                rec.d = snapDoc(fw, fd);
            out.f.push(rec);
        }
        return out;
    }
    return JSON.stringify(snapDoc(window, document));
})
