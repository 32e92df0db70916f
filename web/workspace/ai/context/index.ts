// What an AI request knows of the book: a compact text of the project within a budget.
export * from './snapshot';
export * from './compact';
export * from './format';
export * from './mentions';
export * from './withMemory';
export { contextPlainText, cut } from './plainText';
