import type { Dictionary } from '../../deepMerge';

const themes: Dictionary = {
  "literary-dark": "الأدبي الداكن",
  "noir-ink": "الحبر الأسود",
  "paper-light": "الورق الفاتح",
  "sapphire-night": "ليلة الياقوت",
  "sage-dusk": "غسق المريمية",
  "ember-rust": "جمر الصدأ",
};

export default themes;
