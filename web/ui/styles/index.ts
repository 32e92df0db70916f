// The style sheets every window loads, in cascade order: the canvas library's
// own sheet, then ours.
import '@xyflow/react/dist/style.css';
import './tokens.css';
import './base.css';
import './kit.css';
