// Snapshot of the top-level document and every frame it may read, as one JSON string.
// Elements are numbered in document order. Each document keeps the elements of its last
// snapshots under the snapshot's id, so that a write finds the very element it was meant for
// even when the page's scripts have added or removed elements since. A password field's value
// is never taken.
(function () {
    var kKept = 32;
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
    // The address the engine loaded the document from; the page's history calls do not move it.
    function loadedAddress(win, d) {
        var entries = win.performance.getEntriesByType('navigation');
        if (entries.length > 0 && entries[0].name)
            return entries[0].name;
        return d.URL;  // a document the engine did not fetch (about:blank)
    }
    function snapDoc(win, d) {
        var count = 0;
        var elements = [];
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
            if (kind === 'INPUT' || kind === 'TEXTAREA' || kind === 'SELECT')
                value = isPassword ? '' : e.value;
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
        var out = {u: loadedAddress(win, d), h: Object.prototype.toString.call(d) === '[object HTMLDocument]',
                   r: d.documentElement ? el(d.documentElement) : null, f: []};
        out.i = snapshotId(d, elements);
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
})();
