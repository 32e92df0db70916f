// The planning page and what other parts of the program use of it.
export { Planning, Planning as default } from './Planning';
export type { PlanningProps } from './Planning';
export { mergeTimelineFromDoc, setTimelineDocRow, setTimelineDocPlacement, deleteTimelineDocRow, observeTimelineDoc } from './data/timelineDoc';
