// AI actions: parsed leniently, checked, previewed, and applied only on the writer's Accept.
export * from './schemas';
export * from './lenientJson';
export * from './parse';
export * from './extract';
export * from './apply';
export { provideSmartLayout, type SmartLayout } from './layoutSlot';
