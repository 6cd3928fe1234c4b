// Runs in every frame, in the application's isolated world: reports the completed load of this
// document with its own address. The secret is set per run, so the page cannot imitate a report.
(function () {
    var secret = '@SECRET@';
    function report() {
        console.log(secret + JSON.stringify({u: document.URL, t: window === window.top}));
    }
    if (document.readyState === 'complete')
        report();
    else
        window.addEventListener('load', report, {once: true});
})();
