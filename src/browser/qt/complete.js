// Runs in every frame, in the application's isolated world: reports the completed load of this
// document. The secret is set per run, so the page cannot imitate a report; only the engine's
// own load event counts (a page may dispatch a "load" of its own), and the address is the one
// the engine loaded the document from, which the page's history calls do not move.
// When the browser reads whole pages, the completed document is read here, at once, by the
// snapshot function (null otherwise), and the reading follows the report on a line of its own:
// the event's snapshot, taken later, then refers to it unless the document has changed since.
(function () {
    var secret = '@SECRET@';
    var snapshot = @SNAPSHOT@;
    function loadedAddress() {
        var entries = performance.getEntriesByType('navigation');
        if (entries.length > 0 && entries[0].name)
            return entries[0].name;
        return document.URL;  // a document the engine did not fetch (about:blank)
    }
    var address = loadedAddress();
    function report() {
        var reading = '';
        if (snapshot) {
            try {
                reading = snapshot({self: true});
            } catch (err) {
                reading = '';  // the event's own snapshot reads the document
            }
        }
        console.log(secret + JSON.stringify({u: address, t: window === window.top})
                    + (reading ? '\n' + reading : ''));
    }
    if (document.readyState === 'complete') {
        report();
        return;
    }
    function onLoad(event) {
        if (!event.isTrusted)
            return;
        window.removeEventListener('load', onLoad);
        report();
    }
    window.addEventListener('load', onLoad);
})();
