// What the program says to the models, and how it reads what they answer.
export * from './result';
export * from './streaming';
export * from './collecting';
export * from './composer';
export * from './canvasGeneration';
export * from './defaultSystemPrompts';
