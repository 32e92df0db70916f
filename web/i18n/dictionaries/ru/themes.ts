import type { Dictionary } from '../../deepMerge';

const themes: Dictionary = {
  "literary-dark": "Литературная ночь",
  "noir-ink": "Чёрные чернила",
  "paper-light": "Светлая бумага",
  "sapphire-night": "Сапфировая ночь",
  "sage-dusk": "Шалфейные сумерки",
  "ember-rust": "Ржавые угли",
};

export default themes;
