import type { Dictionary } from '../../deepMerge';

const themes: Dictionary = {
  "literary-dark": "Literary Dark",
  "noir-ink": "Noir Ink",
  "paper-light": "Paper Light",
  "sapphire-night": "Sapphire Night",
  "sage-dusk": "Sage Dusk",
  "ember-rust": "Ember Rust",
};

export default themes;
