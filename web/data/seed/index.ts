export * from './tutorialSeed';
export { SEED_SCENE_DOCS, countDocWords } from './sceneDocs';
export type { DocNode, TextNode } from './sceneDocs';
