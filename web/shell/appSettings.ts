// The settings module under the name the rest of the shell imports.
export * from './settings';
