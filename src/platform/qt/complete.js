// Runs in every frame, in the application's isolated world: reports the completed load of this
// document. The secret is set per run, so the page cannot imitate a report; only the engine's
// own load event counts (a page may dispatch a "load" of its own), and the address is the one
// the engine loaded the document from, which the page's history calls do not move.
(function () {
    var secret = '@SECRET@';
    function loadedAddress() {
        var entries = performance.getEntriesByType('navigation');
        if (entries.length > 0 && entries[0].name)
            return entries[0].name;
        return document.URL;  // a document the engine did not fetch (about:blank)
    }
    var address = loadedAddress();
    function report() {
        console.log(secret + JSON.stringify({u: address, t: window === window.top}));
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
