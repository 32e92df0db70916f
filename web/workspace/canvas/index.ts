// The canvas page and what other parts of the program use of the canvas.
export { CanvasWithBrainstorm as Canvas, CanvasWithBrainstorm as default } from './brainstorm/CanvasWithBrainstorm';
export type { CanvasProps } from './CanvasPage';
export {
  buildSmartLayout,
  detectLayoutProfile,
  insertRerouteNodes,
  layoutMetrics,
  setLayoutProfile,
} from './layout/layoutEngine';
