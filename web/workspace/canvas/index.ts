// The canvas page and what other parts of the program use of the canvas.
export { Canvas, Canvas as default } from './CanvasPage';
export type { CanvasProps } from './CanvasPage';
export {
  buildSmartLayout,
  detectLayoutProfile,
  insertRerouteNodes,
  layoutMetrics,
  setLayoutProfile,
} from './layout/layoutEngine';
