import type { Dictionary } from '../../deepMerge';

const crashRecovery: Dictionary = {
  title: "Восстановлены несохранённые изменения",
  detected: "Quillstead обнаружил прерванное сохранение от",
  preserved: "Ваши данные сохранены.",
  recovering: "Восстановление…",
  keep: "Оставить",
  viewDetails: "Подробности",
  discard: "Отбросить",
  affectedDomains: "Затронутые разделы данных",
  saveInterruptedHint: "Последнее сохранение не завершилось как следует. Ваш текст на месте — нажмите «Оставить», чтобы завершить восстановление, или «Подробности», если нужно больше сведений.",
  technicalError: "Технические подробности",
  none: "нет",
  back: "Назад",
  confirmDiscard: "Восстановленные данные будут удалены навсегда. Это действие нельзя отменить.",
  yesDiscard: "Да, отбросить",
  cancel: "Отмена",
};

export default crashRecovery;
