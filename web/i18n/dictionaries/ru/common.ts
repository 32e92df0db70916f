import type { Dictionary } from '../../deepMerge';

const common: Dictionary = {
  cancel: "Отмена",
  save: "Сохранить",
  delete: "Удалить",
  confirm: "Подтвердить",
  create: "Создать",
  edit: "Изменить",
  open: "Открыть",
  close: "Закрыть",
  add: "Добавить",
  remove: "Убрать",
  search: "Поиск",
  all: "Все",
  yes: "Да",
  no: "Нет",
  loading: "Загрузка...",
  noData: "Пока нет данных",
  words: "слов",
  wordsShort: "сл.",
  custom: "Своё",
  error: "Ошибка",
  undo: "Отменить",
  retry: "Повторить",
  back: "Назад",
  next: "Далее",
  none: "Нет",
  on: "Вкл.",
  off: "Выкл.",
  gotIt: "Понятно",
};

export default common;
