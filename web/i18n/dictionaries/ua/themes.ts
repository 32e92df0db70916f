import type { Dictionary } from '../../deepMerge';

const themes: Dictionary = {
  "literary-dark": "Літературна ніч",
  "noir-ink": "Чорне чорнило",
  "paper-light": "Світлий папір",
  "sapphire-night": "Сапфірова ніч",
  "sage-dusk": "Шавлієві сутінки",
  "ember-rust": "Іржаві жарини",
};

export default themes;
