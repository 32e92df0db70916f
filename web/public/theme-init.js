// Start-up colour guard: paints the stored built-in theme's four core colours
// before any style sheet or module loads, so the first frame has the right
// background. A classic, synchronous script; the theme engine takes over later.
(function () {
  var COLOURS = {
    'literary-dark': ['#0e0e18', '#f0ede7', 'rgba(17,19,29,.86)', '#d4a847'],
    'noir-ink': ['#0b0c14', '#f3f0ea', 'rgba(10,12,20,.92)', '#d4a847'],
    'paper-light': ['#f4f1e8', '#1f1c18', 'rgba(255,255,255,.95)', '#7f5b18'],
    'sapphire-night': ['#0b1324', '#f0ede7', 'rgba(16,24,45,.88)', '#5b7fc2'],
    'sage-dusk': ['#0d1614', '#f0ede7', 'rgba(18,28,26,.87)', '#5d9b8b'],
    'ember-rust': ['#160f11', '#f0ede7', 'rgba(29,20,22,.88)', '#b4684f'],
  };
  // Only slugs may follow "user:": the id lands in an attribute and, later, a selector.
  var USER_ID = /^user:[a-z0-9]+(?:-[a-z0-9]+)*$/;
  // The desktop program's engine runs a blur filter again on every repaint
  // under it: its style sheets draw the window's glow without one.
  if (window.__QUILLSTEAD__) document.documentElement.setAttribute('data-shell', 'desktop');
  try {
    var id = localStorage.getItem('quillstead:theme');
    var builtIn = typeof id === 'string' && Object.prototype.hasOwnProperty.call(COLOURS, id);
    if (!builtIn && !(typeof id === 'string' && USER_ID.test(id) && id.length <= 96)) id = 'literary-dark';
    var root = document.documentElement;
    root.setAttribute('data-theme', id);
    var c = COLOURS[id];
    if (!c) return;
    var style = document.createElement('style');
    style.id = 'qs-theme-fouc';
    style.textContent =
      ':root[data-theme="' + id + '"]{--qs-bg:' + c[0] + ';--qs-text:' + c[1] + ';--qs-panel:' + c[2] +
      ';--qs-gold:' + c[3] + ';--bg:' + c[0] + ';--text:' + c[1] + ';--panel:' + c[2] + ';--gold:' + c[3] + '}';
    document.head.appendChild(style);
    var meta = document.querySelector('meta[name="theme-color"]');
    if (meta) meta.setAttribute('content', c[0]);
  } catch (e) {
    // Storage blocked: the style sheet's defaults stay.
  }
})();
