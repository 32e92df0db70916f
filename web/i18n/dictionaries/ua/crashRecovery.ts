import type { Dictionary } from '../../deepMerge';

const crashRecovery: Dictionary = {
  title: "Відновлено незбережені зміни",
  detected: "Quillstead виявив перерване збереження від",
  preserved: "Ваші дані збережено.",
  recovering: "Відновлення…",
  keep: "Залишити",
  viewDetails: "Докладніше",
  discard: "Відкинути",
  affectedDomains: "Зачеплені розділи даних",
  saveInterruptedHint: "Останнє збереження не завершилося належним чином. Ваш текст на місці — натисніть «Залишити», щоб завершити відновлення, або «Докладніше», якщо потрібно більше відомостей.",
  technicalError: "Технічні подробиці",
  none: "немає",
  back: "Назад",
  confirmDiscard: "Відновлені дані буде видалено назавжди. Цю дію не можна скасувати.",
  yesDiscard: "Так, відкинути",
  cancel: "Скасувати",
};

export default crashRecovery;
