import type { Dictionary } from '../../deepMerge';

const themes: Dictionary = {
  "literary-dark": "文学暗色",
  "noir-ink": "墨黑",
  "paper-light": "纸白",
  "sapphire-night": "蓝宝石之夜",
  "sage-dusk": "鼠尾草黄昏",
  "ember-rust": "余烬锈红",
};

export default themes;
