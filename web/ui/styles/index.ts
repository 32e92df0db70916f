// The style sheets every window loads, in cascade order. The canvas library's
// own sheet comes with the canvas page.
import './tokens.css';
import './base.css';
import './kit.css';
