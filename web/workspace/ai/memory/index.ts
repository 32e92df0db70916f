// The writer memory: one Markdown text per project with seven fixed sections.
export * from './sections';
export * from './merge';
export * from './prompt';
export * from './storage';
